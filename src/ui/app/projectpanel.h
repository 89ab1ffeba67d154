#pragma once
// The Project panel: a dock beside the editor with the open GameMaker project's tree (ui/project).
// It opens projects (File > Open Project..., the command line, a drop, Open Recent), shows and
// hides itself (View > Project Panel, Ctrl+Shift+P), and opens a script in a tab of its own:
// a Studio script as the file it is, a GameMaker 8 script, whose code lives inside the .gmk or
// .gm81, read only.

#include "project/project.h"
#include "ui/dialog/choosers.h"

#include <QDockWidget>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QMainWindow;

namespace tessavo::ui {

class CodeEditor;
class Commands;
class Documents;
class Prompts;
class ProjectView;

// A project as the window names it: "demo" for demo.project.gmx, "game.gm81" for a GameMaker 8
// file.
QString project_name(const QString &file);

class ProjectPanel : public QDockWidget
{
    Q_OBJECT
public:
    // Docks itself, hidden, on `window`'s left and registers its commands ("file.open_project",
    // "file.close_project", "view.project_panel") in `commands`. Scripts open in `documents`.
    ProjectPanel(QMainWindow *window, Commands &commands, Prompts &prompts, Documents &documents);
    // What the dialogs of an object tab's actions pick and complete with.
    void set_choosers(Choosers choosers) { choosers_ = std::move(choosers); }

    // Reads the project at `path` (NAME.project.gmx, a folder holding one, .gmk, .gm81) and shows
    // its tree; the project open before closes. False when it could not be read (the user has
    // been told why); the project open before then stays.
    bool open_project(const QString &path);
    // `path` opened as a project when it names one; nullopt when it does not (it is a document's).
    std::optional<bool> open_if_project(const QString &path);
    // File > Open Project...: the file dialog, then open_project.
    void choose_project();
    void close_project();

    std::shared_ptr<const project::Project> project() const { return project_; }
    // The open project's file, absolute; empty when none is open.
    QString project_path() const;
    ProjectView *view() const { return view_; }

    // Ctrl+Shift+P: a hidden panel shows with the keys in its filter; a shown one takes the keys,
    // or, when it has them already, hides and gives them back to the editor.
    void toggle();

public slots:
    // Opens the project's script `name` in its tab (the tab it has, when it is open); false when
    // the project has no such script or it could not be opened.
    bool open_script(const QString &name);
    // Selects and reveals the entry of the resource, showing the panel; false when the project
    // has no such resource.
    bool show_resource(tessavo::project::Kind kind, const QString &name);

protected:
    // The panel's close button.
    void closeEvent(QCloseEvent *event) override;

signals:
    // A project was read and shows; the project is never changed afterwards.
    void project_opened(std::shared_ptr<const tessavo::project::Project> project);
    // Close Project, or another project opened in its place (before its project_opened).
    void project_closed();

private:
    void activate(int index);
    bool open_read_only(std::size_t index);
    // An object or a timeline in an object tab (a GameMaker 8 one read only); the tab it has
    // when it is open.
    bool open_object(std::size_t index);
    bool open_studio_object(std::size_t index, const QString &key);
    // The open tab of `key` (project file and resource name), shown; false when there is none.
    bool show_open(const QString &key);
    int find(project::Kind kind, const QString &name) const;
    void note(const QString &text);
    void back_to_editor();
    // Shows the hidden panel, the window growing by its width so that the editor keeps its own;
    // hiding it gives the width back.
    void show_panel();
    void hide_panel();
    bool window_resizable() const;

    QMainWindow *window_;
    Prompts &prompts_;
    Documents &documents_;
    Commands &commands_;
    ProjectView *view_;
    std::shared_ptr<const project::Project> project_;
    // The read-only tabs of GameMaker 8 scripts and of objects, by project file and name.
    QHash<QString, QPointer<CodeEditor>> read_only_tabs_;
    Choosers choosers_;
};

} // namespace tessavo::ui
