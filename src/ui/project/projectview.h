#pragma once
// What the Project panel shows: a filter box over the project's tree. Typing in the box narrows
// the tree to the names that hold the text; Down takes the keys into the tree, Escape hands them
// back (leave()). Enter or a double click on a resource activates it.

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QModelIndex;
class QStandardItem;
class QTreeView;

namespace tessavo::project {
struct Project;
}

namespace tessavo::ui {

class ProjectFilter;
class ProjectModel;

class ProjectView : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectView(QWidget *parent = nullptr);

    // Shows the tree of `project`, every folder open and the filter empty; only read now.
    void show_project(const project::Project &project);
    // No project: the tree empties and a note says how to open one.
    void show_none();

    QLineEdit *filter_box() const { return filter_box_; }
    QTreeView *tree() const { return tree_; }
    // The keys go to the filter box, its text selected so that typing replaces it.
    void focus_filter();
    // Selects and shows the entry of resource `index` (of Project::resources), clearing a filter
    // that hides it; false when the project has no such resource.
    bool reveal(int index);
    // As wide as the tree's entries want, within reason: the panel's width when it first shows.
    int wanted_width() const;
    // The resource of the tree's current entry, or -1 (none, or a group or folder).
    int current_resource() const;

signals:
    // Enter or a double click on the entry of Project::resources[index].
    void resource_activated(int index);
    // Escape: the keys go back to the editor.
    void leave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &query);
    void activate(const QModelIndex &index);
    // The first resource's entry in the tree as filtered, from the top.
    QModelIndex first_resource(const QModelIndex &parent) const;

    QLineEdit *filter_box_;
    QTreeView *tree_;
    QLabel *none_;
    ProjectModel *model_;
    ProjectFilter *filtered_;
    std::vector<QStandardItem *> entries_;
};

} // namespace tessavo::ui
