#include "projectview.h"

#include "ui/project/projecttree.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace tessavo::ui {

namespace {

// The tiles' pictures are drawn beforehand at this size (images' build step): no SVG to draw.
constexpr int picture_size = 24;

bool is_enter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

ProjectView::ProjectView(QWidget *parent)
    : QWidget(parent), filter_box_(new QLineEdit(this)), tree_(new QTreeView(this)),
      none_(new QLabel(this)), model_(new ProjectModel(this)), filtered_(new ProjectFilter(this))
{
    setObjectName(QStringLiteral("project.view"));
    filter_box_->setObjectName(QStringLiteral("project.filter"));
    filter_box_->setPlaceholderText(tr("Filter by name"));
    filter_box_->setClearButtonEnabled(true);

    filtered_->setSourceModel(model_);
    tree_->setObjectName(QStringLiteral("project.tree"));
    tree_->setModel(filtered_);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setIconSize(QSize(picture_size, picture_size));
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setExpandsOnDoubleClick(true);
    tree_->header()->setStretchLastSection(true);
    tree_->setIndentation(tree_->fontMetrics().averageCharWidth() * 2);

    none_->setObjectName(QStringLiteral("project.none"));
    none_->setText(tr("No project is open.\nFile > Open Project... opens one."));
    none_->setAlignment(Qt::AlignCenter);
    none_->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(filter_box_);
    column->addWidget(tree_, 1);
    column->addWidget(none_, 1);
    show_none();

    connect(filter_box_, &QLineEdit::textChanged, this, &ProjectView::filter);
    connect(tree_, &QTreeView::doubleClicked, this, &ProjectView::activate);
    filter_box_->installEventFilter(this);
    tree_->installEventFilter(this);
}

void ProjectView::show_project(const project::Project &project)
{
    filter_box_->blockSignals(true);
    filter_box_->clear();
    filter_box_->blockSignals(false);
    filtered_->set_query(QString());
    entries_ = fill_project_model(*model_, project);
    tree_->expandAll();
    const QModelIndex first = first_resource(QModelIndex());
    if (first.isValid())
        tree_->setCurrentIndex(first);
    none_->hide();
    filter_box_->setEnabled(true);
    tree_->show();
}

void ProjectView::show_none()
{
    entries_.clear();
    model_->clear();
    tree_->hide();
    filter_box_->setEnabled(false);
    none_->show();
}

void ProjectView::focus_filter()
{
    filter_box_->setFocus(Qt::ShortcutFocusReason);
    filter_box_->selectAll();
}

bool ProjectView::reveal(int index)
{
    if (index < 0 || std::size_t(index) >= entries_.size())
        return false;
    QModelIndex shown = filtered_->mapFromSource(model_->indexFromItem(entries_[index]));
    if (!shown.isValid()) {
        filter_box_->clear();
        shown = filtered_->mapFromSource(model_->indexFromItem(entries_[index]));
    }
    for (QModelIndex parent = shown.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->setCurrentIndex(shown);
    tree_->scrollTo(shown);
    return true;
}

int ProjectView::wanted_width() const
{
    constexpr int narrowest = 200, widest = 420;
    // QTreeView's own override is protected; the view's public one reaches it.
    const QAbstractItemView *view = tree_;
    const int tree = tree_->isHidden() ? 0
                                       : view->sizeHintForColumn(0) + 2 * tree_->frameWidth() +
                                             tree_->verticalScrollBar()->sizeHint().width();
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    return qBound(narrowest, tree + margins.left() + margins.right(), widest);
}

int ProjectView::current_resource() const
{
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? current.data(resource_role).toInt() : -1;
}

void ProjectView::filter(const QString &query)
{
    const int before = current_resource();
    filtered_->set_query(query);
    tree_->expandAll();
    // As in Find Action: the first match is current, so that Enter in the box opens it. With
    // the filter emptied, the entry that was current stays so.
    QModelIndex current;
    if (filtered_->query().isEmpty() && before >= 0)
        current = filtered_->mapFromSource(model_->indexFromItem(entries_[std::size_t(before)]));
    if (!current.isValid())
        current = first_resource(QModelIndex());
    if (current.isValid()) {
        tree_->setCurrentIndex(current);
        tree_->scrollTo(current);
    }
}

QModelIndex ProjectView::first_resource(const QModelIndex &parent) const
{
    for (int row = 0; row < filtered_->rowCount(parent); ++row) {
        const QModelIndex index = filtered_->index(row, 0, parent);
        if (index.data(resource_role).toInt() >= 0)
            return index;
        if (const QModelIndex below = first_resource(index); below.isValid())
            return below;
    }
    return {};
}

void ProjectView::activate(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int resource = index.data(resource_role).toInt();
    if (resource >= 0)
        emit resource_activated(resource);
}

bool ProjectView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        emit leave();
        return true;
    }
    if (watched == filter_box_) {
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            tree_->setFocus(Qt::TabFocusReason);
            if (!tree_->currentIndex().isValid())
                tree_->setCurrentIndex(first_resource(QModelIndex()));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            activate(tree_->currentIndex());
            return true;
        default:
            return false;
        }
    }
    if (watched != tree_)
        return false;
    if (is_enter(key)) {
        const QModelIndex current = tree_->currentIndex();
        // Enter on a group or a folder opens or closes it; on a resource it activates it.
        if (current.isValid() && current.data(resource_role).toInt() < 0)
            tree_->setExpanded(current, !tree_->isExpanded(current));
        else
            activate(current);
        return true;
    }
    // Up from the top row goes back to the box, as Down came from it.
    if (key->key() == Qt::Key_Up && tree_->indexAbove(tree_->currentIndex()) == QModelIndex()) {
        focus_filter();
        return true;
    }
    // Typing in the tree types into the filter.
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        filter_box_->setFocus(Qt::OtherFocusReason);
        QApplication::sendEvent(filter_box_, event);
        return true;
    }
    return false;
}

} // namespace tessavo::ui
