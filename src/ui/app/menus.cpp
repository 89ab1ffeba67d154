#include "menus.h"

#include "gml/snippets.h"
#include "ui/common/commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <iterator>
#include <span>

namespace tessavo::ui {

namespace {

// Entries are command ids, a submenu's id ("menu.recent") or this.
constexpr char separator[] = "-";

const char *const file_entries[] = {
    "file.new",          "file.open",
    "file.open_project", "menu.recent",
    separator,           "file.save",
    "file.save_as",      "file.save_all",
    separator,           "file.close",
    "file.close_others", "file.close_project",
    separator,           "file.reopen_at_start",
    separator,           "file.exit",
};

const char *const edit_entries[] = {
    "edit.undo",
    "edit.redo",
    separator,
    "edit.cut",
    "edit.copy",
    "edit.paste",
    "edit.delete",
    "edit.select_all",
    separator,
    "edit.indent",
    "edit.unindent",
    separator,
    "edit.format_document",
    "edit.format_selection",
    "edit.format_options",
    separator,
    "edit.snippets",
    separator,
    "edit.font_smaller",
    "edit.font_larger",
    separator,
    // How the text is shown and checked.
    "edit.line_numbers",
    "edit.color_coding",
    "edit.syntax_check",
    "edit.action_margin",
    "menu.dialect",
    "edit.completions",
    "menu.theme",
    separator,
    "edit.fold",
    "edit.unfold",
    "edit.fold_all",
    "edit.unfold_all",
    "edit.go_to_line",
    "edit.go_to_definition",
    "edit.find_uses",
    "edit.toggle_comment",
    separator,
    "edit.find_action",
    "edit.edit_action",
};

const char *const view_entries[] = {"view.project_panel"};

const char *const help_entries[] = {"help.about"};

const char *const dialect_entries[] = {"edit.dialect.gm8", "edit.dialect.gms1"};
const char *const theme_entries[] = {"view.theme.light", "view.theme.dark", "view.theme.system"};

// The submenus made here; their texts keep the translation context they always had.
const struct Submenu
{
    const char *id, *context, *text, *entry_name;
    std::span<const char *const> entries;
} submenus[] = {
    {"menu.dialect", "DialectMenu", QT_TRANSLATE_NOOP("DialectMenu", "GML Dialect"), "",
     dialect_entries},
    {"menu.theme", "tessavo::ui::ThemeSwitch",
     QT_TRANSLATE_NOOP("tessavo::ui::ThemeSwitch", "&Theme"), "view.theme", theme_entries},
};

QString shell_text(const char *text)
{
    return QCoreApplication::translate("tessavo::ui::EditorShell", text);
}

void fill(QMenu *menu, std::span<const char *const> entries, Commands &commands);

// Null when none of its commands is there.
QMenu *make_submenu(QMenu *parent, const Submenu &submenu, Commands &commands)
{
    auto *menu = new QMenu(QCoreApplication::translate(submenu.context, submenu.text), parent);
    menu->setObjectName(QString::fromLatin1(submenu.id));
    fill(menu, submenu.entries, commands);
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    if (*submenu.entry_name)
        menu->menuAction()->setObjectName(QString::fromLatin1(submenu.entry_name));
    commands.add_menu(menu);
    return menu;
}

QAction *entry_for(QMenu *menu, const QString &id, Commands &commands)
{
    if (QMenu *owned = commands.menu(id))
        return owned->menuAction();
    for (const Submenu &submenu : submenus)
        if (id == QLatin1String(submenu.id)) {
            QMenu *made = make_submenu(menu, submenu, commands);
            return made ? made->menuAction() : nullptr;
        }
    return commands.command(id);
}

// A separator stands only between entries: one whose neighbours are missing goes too.
void fill(QMenu *menu, std::span<const char *const> entries, Commands &commands)
{
    bool separate = false;
    for (const char *entry : entries) {
        const QString id = QString::fromLatin1(entry);
        if (id == QLatin1String(separator)) {
            separate = !menu->isEmpty();
            continue;
        }
        QAction *action = entry_for(menu, id, commands);
        if (!action)
            continue;
        if (separate)
            menu->addSeparator();
        separate = false;
        menu->addAction(action);
    }
}

QMenu *add_to_bar(QMainWindow &window, const char *id, const char *text,
                  std::span<const char *const> entries, Commands &commands)
{
    QMenu *menu = window.menuBar()->addMenu(shell_text(text));
    menu->setObjectName(QString::fromLatin1(id));
    fill(menu, entries, commands);
    commands.add_menu(menu);
    const QString name = menu->objectName();
    QObject::connect(menu, &QMenu::aboutToShow, &commands,
                     [&commands, name] { commands.opening(name); });
    return menu;
}

} // namespace

Menus build_menus(QMainWindow &window, Commands &commands)
{
    Menus menus;
    menus.file =
        add_to_bar(window, "menu.file", QT_TRANSLATE_NOOP("tessavo::ui::EditorShell", "&File"),
                   file_entries, commands);
    menus.edit =
        add_to_bar(window, "menu.edit", QT_TRANSLATE_NOOP("tessavo::ui::EditorShell", "&Edit"),
                   edit_entries, commands);
    // Outside the open menu every entry stays enabled, so that its key always works; each
    // command checks for itself whether it has something to do.
    QObject::connect(menus.edit, &QMenu::aboutToHide, menus.edit, [edit = menus.edit] {
        for (QAction *entry : edit->actions())
            entry->setEnabled(true);
    });
    // A window built from fewer parts (a test's) gets no empty View menu.
    if (std::any_of(std::begin(view_entries), std::end(view_entries), [&commands](const char *id) {
            return commands.command(QString::fromLatin1(id)) != nullptr;
        }))
        add_to_bar(window, "menu.view", QT_TRANSLATE_NOOP("tessavo::ui::EditorShell", "&View"),
                   view_entries, commands);
    menus.help =
        add_to_bar(window, "menu.help", QT_TRANSLATE_NOOP("tessavo::ui::EditorShell", "&Help"),
                   help_entries, commands);

    // The snippet menu pops up on its own (F2); it is in no menu bar.
    menus.snippets = new QMenu(&window);
    menus.snippets->setObjectName(QStringLiteral("menu.snippets"));
    for (const gml::Snippet &snippet : gml::snippets)
        if (QAction *entry = commands.command(QStringLiteral("snippet.%1").arg(snippet.index)))
            menus.snippets->addAction(entry);
    commands.add_menu(menus.snippets);
    return menus;
}

} // namespace tessavo::ui
