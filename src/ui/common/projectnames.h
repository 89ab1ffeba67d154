#pragma once

#include "project/names.h"
#include "project/project.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo::ui {

// The names of the project the window has open, for completion, hover, call tips, the action
// dialogs' name fields, "go to the definition" and "find the uses". open() builds the index on a
// worker thread and changed() says when it is there: until then, and with no project, every
// question is answered as for no project, so typing never waits for the build.
class ProjectNames : public QObject
{
    Q_OBJECT
public:
    explicit ProjectNames(QObject *parent = nullptr);
    ~ProjectNames() override;

    // Starts building the index of `project`'s names; a build still running for another project
    // is dropped. A null project is close().
    void open(std::shared_ptr<const project::Project> project);
    // Forgets the project's names (changed() follows at once).
    void close();
    // Waits for a build in progress and takes its index (tests, and a caller that must have it).
    void wait();

    // The index of the project open, once built; null before and without one.
    std::shared_ptr<const project::NameIndex> index() const { return index_; }
    const project::Project *project() const { return project_.get(); }
    bool has_names() const { return index_ != nullptr; }

    // The project's names of `kind`, sorted (for a field's completer).
    const QStringList &names_of(project::NameKind kind) const;
    // The entry named `name`, or null.
    const project::Name *find(std::string_view name) const;
    // The completion list's entries for the names that start with `prefix`, as the editor's list
    // shows them: the name, then " · " and its kind ("obj_bat · object"); a script with a "///"
    // line shows its arguments ("scr_move(x, y, speed) · script").
    std::vector<std::string> completion_entries(std::string_view prefix) const;
    // What the mouse resting on `name` shows: "obj_bat: object, in Enemies", a script's "///"
    // line, a constant's value. Empty when the project has no such name.
    QString describe(std::string_view name) const;
    // A script's argument list as its "///" line gives it ("x, y, speed"), for the call tip; empty
    // when `name` is no script or its line names none.
    std::string script_arguments(std::string_view name) const;

    // The kind as the user reads it: "object", "constant".
    static QString kind_text(project::NameKind kind);

signals:
    // The names changed: an index is there, or is gone.
    void changed();

private:
    struct Built;
    void take(const std::shared_ptr<Built> &built, unsigned generation);

    std::shared_ptr<const project::Project> project_;
    std::shared_ptr<const project::NameIndex> index_;
    std::array<QStringList, 11> by_kind_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    unsigned generation_ = 0;
    QThreadPool pool_;
};

} // namespace tessavo::ui
