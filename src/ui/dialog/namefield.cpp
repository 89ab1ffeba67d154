#include "namefield.h"

#include "ui/common/projectnames.h"
#include "ui/highlight/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

#include <algorithm>

namespace tessavo::ui {

using project::NameKind;

std::optional<NameKind> name_kind_of(actions::Resource resource)
{
    switch (resource) {
    case actions::Resource::None:
        break;
    case actions::Resource::Sprite:
        return NameKind::sprite;
    case actions::Resource::Sound:
        return NameKind::sound;
    case actions::Resource::Background:
        return NameKind::background;
    case actions::Resource::Path:
        return NameKind::path;
    case actions::Resource::Script:
        return NameKind::script;
    case actions::Resource::Font:
        return NameKind::font;
    case actions::Resource::Timeline:
        return NameKind::timeline;
    case actions::Resource::Object:
        return NameKind::object;
    case actions::Resource::Room:
        return NameKind::room;
    }
    return std::nullopt;
}

NameField::NameField(QLineEdit *edit, NameKind kind, const ProjectNames &names)
    : QObject(edit), edit_(edit), kind_(kind), names_(names), model_(new QStringListModel(this)),
      completer_(new QCompleter(model_, this)), tip_(edit->toolTip())
{
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->popup()->setObjectName(edit_->objectName() + QStringLiteral(".names"));
    edit_->setCompleter(completer_);
    connect(&names_, &ProjectNames::changed, this, &NameField::follow_names);
    connect(edit_, &QLineEdit::textChanged, this, &NameField::check);
    follow_names();
}

void NameField::follow_names()
{
    model_->setStringList(names_.names_of(kind_));
    check(edit_->text());
}

void NameField::check(const QString &text)
{
    const QString name = text.trimmed();
    // Only a plain name is looked up: an expression (choose(obj_a, obj_b), a variable holding
    // an index) and the field's own default ("No object") are left alone.
    const bool plain = !name.isEmpty() && !name.front().isDigit() &&
                       std::all_of(name.begin(), name.end(), [](QChar c) {
                           return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                  (c >= u'0' && c <= u'9') || c == u'_';
                       });
    problem_.clear();
    if (names_.has_names() && plain) {
        const std::string wanted = name.toStdString();
        const project::Name *found = names_.find(wanted);
        const auto &index = *names_.index();
        bool of_kind = false;
        for (const project::Name &entry : index.starting_with(wanted))
            of_kind = of_kind || (entry.name == wanted && entry.kind == kind_);
        if (!found)
            problem_ =
                tr("The project has no %1 named %2.").arg(ProjectNames::kind_text(kind_), name);
        else if (!of_kind)
            problem_ = tr("The project has no %1 named %2 (%2 is one of its %3 names).")
                           .arg(ProjectNames::kind_text(kind_), name,
                                ProjectNames::kind_text(found->kind));
    }
    QPalette colours = edit_->palette();
    colours.setColor(QPalette::Text, problem_.isEmpty()
                                         ? QApplication::palette(edit_).color(QPalette::Text)
                                         : theme::ink(gml::INK_ERROR));
    edit_->setPalette(colours);
    edit_->setToolTip(problem_.isEmpty() ? tip_ : problem_);
}

} // namespace tessavo::ui
