#include "projecttree.h"

#include "ui/common/pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QStyle>

#include "actions/catalog.h"

#include <array>

namespace tessavo::ui {

namespace {

constexpr std::size_t kind_count = std::size_t(project::Kind::room) + 1;

QString text_of(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString path_text(const std::filesystem::path &path)
{
    return QDir::fromNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

// The tile whose picture stands for the kind. Shaders have no tile of their own; Execute Code's
// picture is the nearest: a shader is code.
int tile_of(project::Kind kind)
{
    switch (kind) {
    case project::Kind::sprite:
        return 106; // Change Sprite
    case project::Kind::sound:
        return 109; // Play Sound
    case project::Kind::background:
        return 221; // Replace Background
    case project::Kind::path:
        return 16; // Set Path
    case project::Kind::script:
        return 316; // Execute Script
    case project::Kind::shader:
        return 315; // Execute Code
    case project::Kind::font:
        return 612; // Set Font
    case project::Kind::timeline:
        return 202; // Set Time Line
    case project::Kind::object:
        return 100; // Create Instance
    case project::Kind::room:
        return 115; // Different Room
    }
    return 0;
}

QStandardItem *group_item(project::Kind kind, const QString &text, const QIcon &icon)
{
    auto *item = new QStandardItem(icon, text);
    item->setEditable(false);
    item->setData(-1, resource_role);
    item->setData(int(kind), kind_role);
    return item;
}

} // namespace

QString kind_group_text(project::Kind kind)
{
    static const char *const texts[kind_count] = {
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Sprites"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Sounds"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Backgrounds"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Paths"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Scripts"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Shaders"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Fonts"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Time Lines"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Objects"),
        QT_TRANSLATE_NOOP("tessavo::ui::ProjectTree", "Rooms"),
    };
    return QCoreApplication::translate("tessavo::ui::ProjectTree", texts[std::size_t(kind)]);
}

QIcon kind_icon(project::Kind kind)
{
    static std::array<QIcon, kind_count> icons;
    QIcon &icon = icons[std::size_t(kind)];
    if (icon.isNull())
        if (const actions::Action *tile = actions::find_action(tile_of(kind)))
            icon = picture_icon(QString::fromStdString(actions::tile_picture(*tile)));
    return icon;
}

std::vector<QStandardItem *> fill_project_model(QStandardItemModel &model,
                                                const project::Project &project)
{
    model.clear();
    std::vector<QStandardItem *> entries;
    entries.reserve(project.resources.size());
    const QIcon folder_icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    std::array<QStandardItem *, kind_count> groups{};
    // Each folder by its kind and its path of names, so that a folder met again gets the rest of
    // its resources.
    QHash<QString, QStandardItem *> folders;
    QList<QStandardItem *> top;
    // Built apart from the model and handed to it whole: one insertion rather than one per row.
    for (std::size_t index = 0; index < project.resources.size(); ++index) {
        const project::Resource &resource = project.resources[index];
        const auto kind = std::size_t(resource.kind);
        if (!groups[kind]) {
            groups[kind] =
                group_item(resource.kind, kind_group_text(resource.kind), kind_icon(resource.kind));
            top << groups[kind];
        }
        QStandardItem *parent = groups[kind];
        QString key = QString::number(kind);
        QStringList folder_names;
        for (const std::string &folder : resource.folders) {
            const QString name = text_of(folder);
            folder_names << name;
            key += QLatin1Char('/') + name;
            QStandardItem *&item = folders[key];
            if (!item) {
                item = group_item(resource.kind, name, folder_icon);
                parent->appendRow(item);
            }
            parent = item;
        }
        const QString name = text_of(resource.name);
        auto *item = new QStandardItem(kind_icon(resource.kind), name);
        item->setEditable(false);
        item->setData(int(index), resource_role);
        item->setData(int(kind), kind_role);
        QString tip = QString::fromUtf8(project::kind_name(resource.kind).data(),
                                        qsizetype(project::kind_name(resource.kind).size()));
        if (!folder_names.isEmpty())
            tip = QCoreApplication::translate("tessavo::ui::ProjectTree", "%1, in %2")
                      .arg(tip, folder_names.join(QLatin1Char('/')));
        if (!resource.file.empty())
            tip += QLatin1Char('\n') + path_text(resource.file);
        if (!resource.note.empty()) {
            tip += QLatin1Char('\n') + text_of(resource.note);
            item->setData(true, noted_role);
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
        }
        item->setToolTip(tip);
        parent->appendRow(item);
        entries.push_back(item);
    }
    for (QStandardItem *group : top)
        model.appendRow(group);
    return entries;
}

QVariant ProjectModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ForegroundRole && QStandardItemModel::data(index, noted_role).toBool())
        return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    return QStandardItemModel::data(index, role);
}

ProjectFilter::ProjectFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
}

void ProjectFilter::set_query(const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    invalidateFilter();
}

bool ProjectFilter::filterAcceptsRow(int source_row, const QModelIndex &source_parent) const
{
    if (query_.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(source_row, 0, source_parent);
    // A group or a folder shows when something below it does (recursive filtering).
    if (index.data(resource_role).toInt() < 0)
        return false;
    return index.data(Qt::DisplayRole).toString().contains(query_, Qt::CaseInsensitive);
}

} // namespace tessavo::ui
