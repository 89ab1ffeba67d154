#pragma once

#include <QObject>
#include <QString>

class QMainWindow;

namespace tessavo::ui {

class CodeEditor;

// What the main window gets from the editor side: the File, Edit and Help menus (the Edit menu
// doubles as the editor's context menu), snippets, and the document file commands.
class EditorShell : public QObject
{
    Q_OBJECT
public:
    EditorShell(QMainWindow *window, CodeEditor *editor);

    // Opens `path` as File > Open would, without the file dialog. False when it could not be read
    // (the user has been told why) or the user kept the current text.
    bool open_file(const QString &path);
    // True when the window may close: the editor is empty or the user confirmed.
    bool confirm_close();

private:
    QMainWindow *window_;
    CodeEditor *editor_;
};

} // namespace tessavo::ui
