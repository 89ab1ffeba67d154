#pragma once
// The Project panel's tree: a project's resources by kind and folder, in the project's own order,
// each with its kind's picture, and the filter that narrows it to the names typed.

#include "project/project.h"

#include <QIcon>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <vector>

namespace tessavo::ui {

// What an entry of the tree holds beside its text.
enum ProjectTreeRole
{
    // The resource's index in Project::resources; -1 on a kind's group or a folder.
    resource_role = Qt::UserRole + 1,
    // The kind (project::Kind as an int) of a resource, a folder or a group.
    kind_role,
    // True on a resource with a note (its file is missing, say).
    noted_role,
};

// The kind's group as the tree names it: "Sprites", "Time Lines".
QString kind_group_text(project::Kind kind);
// The picture of the tile that uses a resource of the kind most (Change Sprite for sprites, Play
// Sound for sounds), so that the tree speaks the palette's language.
QIcon kind_icon(project::Kind kind);

// Fills `model` (emptied first) from `project`: one group per kind that has resources, in the
// order the project lists them; below it the folders and resources in the project's order. A
// resource with a note (a missing file) says it in its tip and shows in italics (and, in a
// ProjectModel, greyed out). Returns each
// resource's entry, by its index in Project::resources.
std::vector<QStandardItem *> fill_project_model(QStandardItemModel &model,
                                                const project::Project &project);

// The tree's model: a noted resource's ink is the palette's disabled text, asked for when it is
// drawn, so that it follows a change of theme.
class ProjectModel : public QStandardItemModel
{
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Keeps the resources whose name holds the query, in any case, with the folders and groups on
// the way to them; an empty query keeps everything.
class ProjectFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ProjectFilter(QObject *parent = nullptr);
    void set_query(const QString &query);
    const QString &query() const { return query_; }

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override;

private:
    QString query_;
};

} // namespace tessavo::ui
