#pragma once

#include "actions/action.h"
#include "project/names.h"

#include <QObject>
#include <QString>

#include <optional>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace tessavo::ui {

class ProjectNames;

// The kind of the project's names a field of `resource` takes; none for Resource::None.
std::optional<project::NameKind> name_kind_of(actions::Resource resource);

// A field that takes a resource's name: it completes from the open project's names of its kind
// (a list under the field, as typing goes), and a plain name the project does not have shows in
// the error ink with a tip saying so. Ok is not held back by it: the user may be about to create
// the resource. With no project open the field is as it always was.
class NameField : public QObject
{
    Q_OBJECT
public:
    NameField(QLineEdit *edit, project::NameKind kind, const ProjectNames &names);

    QCompleter *completer() const { return completer_; }
    // Why the text is marked, or empty when it is not.
    const QString &problem() const { return problem_; }

private:
    void follow_names();
    void check(const QString &text);

    QLineEdit *edit_;
    project::NameKind kind_;
    const ProjectNames &names_;
    QStringListModel *model_;
    QCompleter *completer_;
    QString tip_; // the field's own tip, shown when the text is not marked
    QString problem_;
};

} // namespace tessavo::ui
