#pragma once

#include "project/names.h"

#include <QObject>
#include <QString>

class QDockWidget;
class QListWidget;
class QListWidgetItem;
class QMainWindow;

namespace tessavo::ui {

class CodeEditor;
class Commands;
class EditorShell;
class ProjectNames;

// The commands on the open project's names: Go to Definition (F12, and Ctrl+click in an editor)
// and Find Uses (Shift+F12), which lists every use of the name at the caret across the project's
// scripts in the "Uses" panel at the window's bottom. Activating a use (a click, Enter) opens the
// script's file at the place; a script with no file of its own (GameMaker 8) is asked for with
// place_requested.
class NameCommands : public QObject
{
    Q_OBJECT
public:
    NameCommands(QMainWindow *window, Commands &commands, const ProjectNames &names,
                 EditorShell *shell);

    // Gives `editor` the hover and Ctrl+click on the project's names.
    void attach(CodeEditor *editor);

    // F12: asks for the definition of the name at the caret; false when it is none of the
    // project's (the status line says so).
    bool go_to_definition();
    // Shift+F12: lists the uses of the name at the caret; false when there is no name there or no
    // project (the status line says so).
    bool find_uses();

    // The panel of uses and its list (made on the first Find Uses).
    QDockWidget *uses_panel() const { return panel_; }
    QListWidget *uses_list() const { return list_; }

signals:
    // The user asked for the definition of one of the project's names: a script is to open in a
    // tab, another resource to show in the project's tree.
    void definition_requested(project::NameKind kind, const QString &name);
    // A use chosen in a script that has no file of its own: `script` is its name.
    void place_requested(const QString &script, int line, int column);

private:
    void make_panel();
    void open_use(QListWidgetItem *item);
    void say(const QString &text);

    QMainWindow *window_;
    Commands &commands_;
    const ProjectNames &names_;
    EditorShell *shell_;
    QDockWidget *panel_ = nullptr;
    QListWidget *list_ = nullptr;
};

} // namespace tessavo::ui
