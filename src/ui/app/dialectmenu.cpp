#include "dialectmenu.h"

#include "ui/common/menuentries.h"
#include "ui/common/settings.h"
#include "ui/editor/codeeditor.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

namespace tessavo::ui {

namespace {

gml::Dialect saved_dialect()
{
    gml::Dialect dialect = gml::Dialect::gm8;
    const QString key = settings::read_choice(*settings::open_store(), settings::check_dialect,
                                              {QStringLiteral("gm8"), QStringLiteral("gms1")},
                                              QStringLiteral("gm8"));
    gml::parse_dialect(key.toStdString(), dialect);
    return dialect;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("DialectMenu", text);
}

} // namespace

QMenu *add_dialect_menu(QMenu *edit_menu, CodeEditor *editor)
{
    auto *menu = new QMenu(tr("GML Dialect"), edit_menu);
    menu->setObjectName(QStringLiteral("menu.dialect"));
    auto *group = new QActionGroup(menu);
    const struct
    {
        gml::Dialect dialect;
        const char *text;
    } choices[] = {
        {gml::Dialect::gm8, QT_TRANSLATE_NOOP("DialectMenu", "GameMaker 8")},
        {gml::Dialect::gms1, QT_TRANSLATE_NOOP("DialectMenu", "GameMaker: Studio 1.x")},
    };
    editor->set_dialect(saved_dialect());
    for (const auto &choice : choices) {
        QAction *entry = menu->addAction(tr(choice.text));
        entry->setObjectName(QStringLiteral("edit.dialect.") +
                             QString::fromLatin1(gml::dialect_key(choice.dialect).data()));
        entry->setCheckable(true);
        entry->setChecked(choice.dialect == editor->dialect());
        group->addAction(entry);
        const gml::Dialect dialect = choice.dialect;
        QObject::connect(entry, &QAction::triggered, editor, [editor, dialect] {
            editor->set_dialect(dialect);
            settings::open_store()->setValue(QLatin1String(settings::check_dialect),
                                             QString::fromLatin1(gml::dialect_key(dialect).data()));
        });
    }
    edit_menu->insertMenu(
        entry_behind(edit_menu, entry_named(edit_menu, QLatin1String("edit.syntax_check"))), menu);
    return menu;
}

} // namespace tessavo::ui
