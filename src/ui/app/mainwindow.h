#pragma once

#include "actions/action.h"
#include "ui/app/menus.h"
#include "ui/app/seams.h"

#include <QMainWindow>

class QTabBar;

namespace tessavo::ui {

class ActionEditing;
class CodeEditor;
class Document;
class Documents;
class EditorOptions;
class Commands;
class EditorShell;
class Events;
class FindAction;
class ProjectPanel;
class NameCommands;
class ProjectNames;
class KeptDocuments;
class SyntaxMarks;
class ThemeSwitch;

// The main window `tessavo`: the documents in their tabs, the palette column `Events` and the
// vertical tab bar that picks its page. It wires a tile's action to its dialog and the dialog's
// result to the editor. Its parts register their commands in `commands()`; the menus are put
// together from them (menus.h) once every part is there.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(Seams seams = {}, QWidget *parent = nullptr);

    // The current document's editor, which the commands act on.
    CodeEditor *code_editor() const { return current_editor(); }
    CodeEditor *current_editor() const;
    Documents *documents() const { return documents_; }
    // The switches every editor of the window follows.
    EditorOptions *options() const { return options_; }
    Commands *commands() const { return commands_; }
    const Menus &menus() const { return menus_; }
    EditorShell *editor_shell() const { return shell_; }
    Events *events() const { return events_; }
    QTabBar *tabs() const { return tabs_; }
    ThemeSwitch *theme_switch() const { return theme_; }
    // The current document's syntax marks.
    SyntaxMarks *syntax_marks() const;
    FindAction *find_action() const { return find_action_; }
    ActionEditing *action_editing() const { return action_editing_; }
    ProjectPanel *project_panel() const { return project_panel_; }
    // The open project's names (open() and close() follow the project), and the commands on them.
    ProjectNames *project_names() const { return project_names_; }
    NameCommands *name_commands() const { return name_commands_; }
    // The session and the recovery copies.
    KeptDocuments *kept_documents() const { return kept_; }

    // Runs one action at the editor's caret: a direct-insert action inserts its text at once; any
    // other opens its dialog, and Ok inserts the generated text, as statements on lines of their
    // own (CodeEditor::insert_action). The caret ends up behind it.
    void run_action(const actions::Action &action);
    // Puts back what the last run kept (windowsettings.h), and keeps it again on closing. Only
    // the program's own window does: a window made by a test starts as it always has.
    void keep_settings();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void wire_project();
    void build_palette_keys();
    void set_minimum_sizes(QWidget *tab_column);
    void next_page();
    void previous_page();
    void turn_page(int step);
    void toggle_palette_focus();
    void focus_palette();
    void note_nothing_inserted(const actions::Action &action);
    // What every document's editor gets from the window: the Edit menu as its context menu, the
    // theme, dropped files; `with_actions` its action spans and margin too.
    void wire(Document *document, bool with_actions);

    Seams seams_;
    Commands *commands_;
    EditorOptions *options_;
    Documents *documents_;
    Events *events_;
    QTabBar *tabs_;
    EditorShell *shell_;
    ThemeSwitch *theme_;
    FindAction *find_action_;
    ActionEditing *action_editing_;
    ProjectPanel *project_panel_ = nullptr;
    ProjectNames *project_names_;
    NameCommands *name_commands_;
    KeptDocuments *kept_;
    Menus menus_;
    bool keeps_settings_ = false;
};

} // namespace tessavo::ui
