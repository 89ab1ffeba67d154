#include "projectnames.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace tessavo::ui {

using project::Name;
using project::NameKind;

// What the worker hands back: the index, and the names of each kind as the completers take them.
struct ProjectNames::Built
{
    std::shared_ptr<const project::NameIndex> index;
    std::array<QStringList, 11> by_kind;
};

ProjectNames::ProjectNames(QObject *parent) : QObject(parent)
{
    pool_.setMaxThreadCount(1);
}

ProjectNames::~ProjectNames()
{
    if (cancel_)
        cancel_->store(true);
    pool_.waitForDone();
}

void ProjectNames::open(std::shared_ptr<const project::Project> project)
{
    if (!project) {
        close();
        return;
    }
    if (cancel_)
        cancel_->store(true);
    project_ = std::move(project);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const unsigned generation = ++generation_;
    pool_.start([this, project = project_, cancel = cancel_, generation] {
        auto built = std::make_shared<Built>();
        auto index =
            std::make_shared<project::NameIndex>(project::NameIndex::build(*project, cancel.get()));
        for (const Name &name : index->names()) {
            QStringList &list = built->by_kind[static_cast<std::size_t>(name.kind)];
            const QString text = QString::fromStdString(name.name);
            if (list.isEmpty() || list.back() != text)
                list << text;
        }
        built->index = std::move(index);
        if (cancel->load())
            return;
        // Runs on the GUI thread; dropped with this object if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, built, generation] { take(built, generation); }, Qt::QueuedConnection);
    });
}

void ProjectNames::take(const std::shared_ptr<Built> &built, unsigned generation)
{
    if (generation != generation_)
        return;
    index_ = built->index;
    by_kind_ = built->by_kind;
    emit changed();
}

void ProjectNames::close()
{
    if (cancel_)
        cancel_->store(true);
    cancel_.reset();
    ++generation_;
    project_.reset();
    const bool had = index_ != nullptr;
    index_.reset();
    by_kind_ = {};
    if (had)
        emit changed();
}

void ProjectNames::wait()
{
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

const QStringList &ProjectNames::names_of(NameKind kind) const
{
    return by_kind_[static_cast<std::size_t>(kind)];
}

const Name *ProjectNames::find(std::string_view name) const
{
    return index_ ? index_->find(name) : nullptr;
}

QString ProjectNames::kind_text(NameKind kind)
{
    switch (kind) {
    case NameKind::sprite:
        return tr("sprite");
    case NameKind::sound:
        return tr("sound");
    case NameKind::background:
        return tr("background");
    case NameKind::path:
        return tr("path");
    case NameKind::script:
        return tr("script");
    case NameKind::shader:
        return tr("shader");
    case NameKind::font:
        return tr("font");
    case NameKind::timeline:
        return tr("timeline");
    case NameKind::object:
        return tr("object");
    case NameKind::room:
        return tr("room");
    case NameKind::constant:
        break;
    }
    return tr("constant");
}

std::vector<std::string> ProjectNames::completion_entries(std::string_view prefix) const
{
    std::vector<std::string> entries;
    if (!index_)
        return entries;
    std::string_view last;
    for (const Name &name : index_->starting_with(prefix)) {
        // A name two resources share is offered once, as the first of them.
        if (name.name == last)
            continue;
        last = name.name;
        std::string entry = name.name;
        if (name.kind == NameKind::script && !name.arguments.empty()) {
            entry += '(';
            for (std::size_t i = 0; i < name.arguments.size(); ++i)
                entry += (i ? ", " : "") + name.arguments[i];
            entry += ')';
        }
        entry += " \u00b7 ";
        entry += kind_text(name.kind).toStdString();
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString ProjectNames::describe(std::string_view word) const
{
    const Name *name = find(word);
    if (!name)
        return {};
    const QString shown = QString::fromStdString(name->name);
    const QString kind = kind_text(name->kind);
    if (name->kind == NameKind::constant) {
        const QString value = QString::fromStdString(name->value);
        return name->folder.empty() ? tr("%1: constant = %2").arg(shown, value)
                                    : tr("%1: constant = %2 (in %3)")
                                          .arg(shown, value, QString::fromStdString(name->folder));
    }
    QString text = name->folder.empty()
                       ? tr("%1: %2").arg(shown, kind)
                       : tr("%1: %2, in %3").arg(shown, kind, QString::fromStdString(name->folder));
    if (name->kind == NameKind::script && !name->doc.empty())
        text += QStringLiteral("\n/// ") + QString::fromStdString(name->doc);
    return text;
}

std::string ProjectNames::script_arguments(std::string_view word) const
{
    const Name *name = find(word);
    if (!name || name->kind != NameKind::script)
        return {};
    std::string list;
    for (const std::string &argument : name->arguments)
        list += (list.empty() ? "" : ", ") + argument;
    return list;
}

} // namespace tessavo::ui
