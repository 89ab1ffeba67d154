#pragma once

#include <QMainWindow>

namespace tessavo::ui {

class CodeEditor;
class EditorShell;

// The main window `tessavo`: the editor, the palette column and the vertical tab bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    CodeEditor *code_editor() const { return code_editor_; }
    EditorShell *editor_shell() const { return shell_; }

private:
    CodeEditor *code_editor_;
    EditorShell *shell_;
};

} // namespace tessavo::ui
