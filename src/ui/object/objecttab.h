#pragma once

// An object or a timeline as its author built it, read only: on the left its events (GameMaker's
// names, a picture for each kind), in the middle the selected event's actions as GameMaker lists
// them (the tile picture and a line with the values, indented under questions and blocks), and
// on the right the event as GML, coloured, with each action's tile in the margin beside the GML
// it wrote. Selecting an action selects its GML, and the caret in the GML selects its action.
// A GameMaker: Studio object opened for editing changes as actions (their dialogs, the palette,
// Delete, moving, copying, events added and removed) and between actions and code, each change
// one step of the tab's own undo history, and saves itself into its file (documentowner.h).

#include "project/object.h"
#include "project/objectgml.h"
#include "project/objectwrite.h"
#include "ui/dialog/choosers.h"
#include "ui/files/documentowner.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QUndoStack;

namespace tessavo::ui {

class CodeEditor;
class FileCommands;
class Prompts;

class ObjectTab : public QWidget, public DocumentOwner
{
    Q_OBJECT
public:
    // Reads `path`: an .object.gmx, a .timeline.gmx, or PROJECT:NAME of any project's object or
    // timeline. A file that cannot be read shows why, in place of the lists.
    explicit ObjectTab(const QString &path, QWidget *parent = nullptr);
    // An object already read. The GML is shown in `gml` when one is given (a document's editor,
    // which the tab then holds), else in an editor of the tab's own.
    explicit ObjectTab(project::GameObject object, QWidget *parent = nullptr,
                       CodeEditor *gml = nullptr);

    // A Studio object or timeline to edit: `source` read from `file`, of the project `project_file`
    // (its backups go beside it). `prompts` asks the questions and must outlive the tab.
    ObjectTab(project::ObjectSource source, std::filesystem::path file,
              std::filesystem::path project_file, Prompts &prompts, QWidget *parent = nullptr,
              CodeEditor *gml = nullptr);
    ~ObjectTab() override;

    // Empty when the object was read.
    QString error() const { return error_; }
    QString title() const;

    QListWidget *events_list() const { return events_; }
    QListWidget *actions_list() const { return actions_; }
    CodeEditor *gml_view() const { return gml_; }

    void select_event(int event);
    void select_action(int action);

    bool editable() const { return editing_.has_value(); }
    const project::GameObject &object() const { return object_; }
    // The document whose Save and unsaved changes the tab answers for.
    void set_files(FileCommands *files);
    // What the action dialogs opened from a row pick colours and fonts with, and complete names
    // from (the window's, so that a resource field knows the project's names).
    void set_choosers(Choosers choosers) { choosers_ = std::move(choosers); }
    // The last note of the tab (a refusal, what a conversion did).
    QString note_text() const;

    // Edits, each one step of undo_stack(); false (with a note) when refused.
    // The action as a library action behind the selected one, or at the end.
    bool insert_action(const actions::Action &action, const actions::Values &values);
    // New values for a library action the table knows.
    bool set_values(int action, const actions::Values &values);
    bool set_code(int action, const std::string &code);
    // Row of the Execute Code action whose code the pane shows to edit, or -1.
    int code_row() const { return code_row_; }
    bool delete_actions();
    bool move_actions(int step);
    void copy_actions() const;
    bool paste_actions();
    bool add_event(const project::Event &event);
    bool remove_event();
    // The selected actions, or the whole event, as one Execute Code action.
    bool convert_to_code(bool whole_event);
    // The selected Execute Code action as library actions, after the question when only some of
    // its code is actions.
    bool turn_into_actions();
    // The dialog of the action in row `action`: its catalog dialog, the code's editor, or its
    // raw arguments.
    void edit_action(int action);
    // The events GameMaker offers to add: (name, event) in the order of its menu.
    static std::vector<std::pair<QString, project::Event>> event_kinds();

    // DocumentOwner
    bool modified() const override;
    bool save() override;
    QString name() const override { return title(); }
    QUndoStack *undo_stack() override;
    bool takes_actions() const override;
    void take_action(const actions::Action &action, const actions::Values &values) override
    {
        insert_action(action, values);
    }
    // Puts `object` in place of the one shown, with that event and action selected (undo).
    void show_object(const project::GameObject &object, int event, int action);

    // The line an action's list entry shows: its name and values ("Set Alarm: 30 steps in
    // Alarm 3"); a code action's first line.
    static QString describe(const project::LibAction &action);
    // How far each action of an event is indented in the list, as GameMaker indents it.
    static std::vector<int> indents(const project::Event &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Editing
    {
        project::ObjectSource source;
        std::filesystem::path file, project_file;
        project::FileStamp stamp;
        bool backed_up = false;
    };
    void build(CodeEditor *gml = nullptr);
    void build_commands();
    Choosers choosers_;
    void add_event_menu(QPushButton *add);
    void set_note(const QString &text);
    // Pushes the change from the object shown to `after` as one undo step named `what`.
    void change(const QString &what, project::GameObject after, int event, int action);
    int current_event() const;
    std::vector<int> selected_actions() const;
    void refresh_events();
    void show_event(int event);
    // The event's GML in the pane, read only, with the tiles in the margin.
    void show_gml();
    // The code of the Execute Code action in row `action` in the pane, to edit.
    void show_code(int action);
    // The pane's edited code into its action, as one undo step.
    void commit_code();
    void caret_moved(int line, int index);
    int marker_for(const QString &picture);

    project::GameObject object_;
    QString error_;
    QListWidget *events_ = nullptr;
    QListWidget *actions_ = nullptr;
    CodeEditor *gml_ = nullptr;
    QLabel *note_ = nullptr;
    QString help_; // what the note says when it has nothing else to say
    project::EventGml shown_;
    std::vector<long> line_starts_; // byte offset of each line of the GML shown
    std::map<QString, int> markers_;
    bool syncing_ = false;
    std::optional<Editing> editing_;
    Prompts *prompts_ = nullptr;
    FileCommands *files_ = nullptr;
    QUndoStack *undo_ = nullptr;
    int code_row_ = -1;      // the code action whose code the pane holds; -1: the event's GML
    bool keep_pane_ = false; // while that code goes back into its action
};

} // namespace tessavo::ui
