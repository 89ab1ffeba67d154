// The real window's menus as a user meets them, entry by entry: text, keys, object name, check
// mark, separators and submenus, in their order; and every key of every command reaching it from
// the editor.

#include "editor_fixture.h"
#include "ui/app/mainwindow.h"
#include "ui/common/commands.h"
#include "ui/editor/codeeditor.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

using namespace tessavo;

namespace {

// One line per entry: "text|keys|objectName|check", keys in portable text joined by ", ", check
// "" for an entry without a check mark, "off" or "on" for one with it; separators as "-". A
// submenu's entries follow it, indented by two spaces.
void describe(QMenu *menu, const QString &indent, QStringList &lines)
{
    // Check marks are set as the menu opens.
    emit menu->aboutToShow();
    for (QAction *entry : menu->actions()) {
        if (entry->isSeparator()) {
            lines << indent + QStringLiteral("-");
            continue;
        }
        QStringList keys;
        for (const QKeySequence &key : entry->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        const QString check = !entry->isCheckable() ? QString()
                              : entry->isChecked()  ? QStringLiteral("on")
                                                    : QStringLiteral("off");
        lines << indent + QStringList{entry->text(), keys.join(QStringLiteral(", ")),
                                      entry->objectName(), check}
                              .join(QLatin1Char('|'));
        if (QMenu *sub = entry->menu())
            describe(sub, indent + QStringLiteral("  "), lines);
    }
    emit menu->aboutToHide();
}

QStringList describe(QMenu *menu)
{
    QStringList lines;
    describe(menu, QString(), lines);
    return lines;
}

// Answers every question, so that no command waits for the user.
ui::Seams answering_seams(test::FakePrompts *&prompts)
{
    auto owned = std::make_unique<test::FakePrompts>();
    prompts = owned.get();
    return {std::move(owned), {}};
}

} // namespace

class MenusTest : public QObject
{
    Q_OBJECT
private slots:
    void the_window_has_its_menus_in_order_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("menu bar") << QString() << QStringList{"&File", "&Edit", "&View", "&Help"};
        QTest::newRow("File") << QStringLiteral("menu.file")
                              << QStringList{
                                     "New|Ctrl+N|file.new|",
                                     "Open|Ctrl+O|file.open|",
                                     "Open Project...||file.open_project|",
                                     "Open &Recent||file.recent|",
                                     "  -",
                                     "  Clear Recently Opened||recent.clear|",
                                     "-",
                                     "Save|Ctrl+S|file.save|",
                                     "Save As...|Ctrl+Shift+S|file.save_as|",
                                     "Save All|Ctrl+Alt+S|file.save_all|",
                                     "-",
                                     "Close|Ctrl+W|file.close|",
                                     "Close Others||file.close_others|",
                                     "Close Project||file.close_project|",
                                     "-",
                                     "Reopen Files at Start||file.reopen_at_start|on",
                                     "-",
                                     "exit|Alt+F4|file.exit|",
                                 };
        QTest::newRow("Edit") << QStringLiteral("menu.edit")
                              << QStringList{
                                     "Undo|Ctrl+Z|edit.undo|",
                                     "Redo|Ctrl+Shift+Z|edit.redo|",
                                     "-",
                                     "Cut|Ctrl+X|edit.cut|",
                                     "Copy|Ctrl+C|edit.copy|",
                                     "Paste|Ctrl+V|edit.paste|",
                                     "Delete|Ctrl+D|edit.delete|",
                                     "Select All|Ctrl+A|edit.select_all|",
                                     "-",
                                     "Indent Selected Lines|Ctrl+I|edit.indent|",
                                     "Unindent Selected Lines|Ctrl+Shift+I|edit.unindent|",
                                     "-",
                                     "Format Document|Alt+Shift+F|edit.format_document|",
                                     "Format Selection||edit.format_selection|",
                                     "Format Options...||edit.format_options|",
                                     "-",
                                     "Code Snippets|F2|edit.snippets|",
                                     "-",
                                     "Decrease font size|F7, Ctrl+-|edit.font_smaller|",
                                     "Increase font size|F8, Ctrl+=, Ctrl++|edit.font_larger|",
                                     "-",
                                     "Shows Line Numbers|F9|edit.line_numbers|on",
                                     "Use Color Coding|F10|edit.color_coding|on",
                                     "Check Syntax As You Type||edit.syntax_check|on",
                                     "Show Actions in Margin||edit.action_margin|on",
                                     "GML Dialect|||",
                                     "  GameMaker 8||edit.dialect.gm8|on",
                                     "  GameMaker: Studio 1.x||edit.dialect.gms1|off",
                                     "Show Complection Options|F11|edit.completions|",
                                     "&Theme||view.theme|",
                                     "  &Light||view.theme.light|on",
                                     "  &Dark||view.theme.dark|off",
                                     "  &Follow the Desktop||view.theme.system|off",
                                     "-",
                                     "Fold Block|Ctrl+Shift+[, Ctrl+Shift+{|edit.fold|",
                                     "Unfold Block|Ctrl+Shift+], Ctrl+Shift+}|edit.unfold|",
                                     "Fold All|Alt+0|edit.fold_all|",
                                     "Unfold All|Alt+Shift+0|edit.unfold_all|",
                                     "Go to Line...|Ctrl+G|edit.go_to_line|",
                                     "Go to Definition|F12|edit.go_to_definition|",
                                     "Find Uses|Shift+F12|edit.find_uses|",
                                     "Toggle Comment|Ctrl+/|edit.toggle_comment|",
                                     "-",
                                     "Find Action...|Ctrl+K|edit.find_action|",
                                     "Edit Action|Ctrl+E|edit.edit_action|",
                                 };
        QTest::newRow("View") << QStringLiteral("menu.view")
                              << QStringList{"Project Panel|Ctrl+Shift+P|view.project_panel|"};
        QTest::newRow("Help") << QStringLiteral("menu.help") << QStringList{"About||help.about|"};
    }

    void the_window_has_its_menus_in_order()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, lines);
        ui::MainWindow window;
        if (menu.isEmpty()) {
            QStringList bar;
            for (QAction *entry : window.menuBar()->actions())
                bar << entry->text();
            QCOMPARE(bar, lines);
            return;
        }
        auto *shown = window.menuBar()->findChild<QMenu *>(menu);
        QVERIFY(shown);
        QCOMPARE(describe(shown), lines);
    }

    // The editor keeps many keys for itself (Ctrl+D duplicates a line, Ctrl+L cuts one); each
    // command's keys must reach the command instead, whenever its part registered it.
    void every_key_reaches_its_command_from_the_editor()
    {
        test::FakePrompts *prompts = nullptr;
        ui::MainWindow window(answering_seams(prompts));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The text typed so far may hold an action, whose dialog Edit Action then opens.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(10);
        ui::Commands &commands = *window.commands();
        ui::CodeEditor *editor = window.current_editor();
        QStringList ids = commands.ids();
        // exit may close the window: last.
        ids.move(ids.indexOf(QStringLiteral("file.exit")), ids.size() - 1);
        for (const QString &id : ids) {
            QAction *command = commands.command(id);
            for (const QKeySequence &key : command->shortcuts()) {
                const QString what = id + QStringLiteral(" by ") + key.toString();
                // Find Action, the find bar and the palette key take the focus away, a dialog
                // the window as well.
                window.activateWindow();
                editor->setFocus();
                QTRY_VERIFY2(QApplication::focusWidget() == editor, qPrintable(what));
                QSignalSpy fired(command, &QAction::triggered);
                QTest::keyClick(editor, key[0].key(), key[0].keyboardModifiers());
                QVERIFY2(fired.count() == 1, qPrintable(what));
                // Go to Line's box is window-modal and would take the next key.
                if (QWidget *box = QApplication::activeModalWidget())
                    box->close();
            }
        }
    }

    // Keys the editor binds itself and the window does not use yet: a command that comes after
    // the window is built gets them all the same.
    void a_command_registered_later_takes_its_key_from_the_editor_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("line cut") << QKeySequence(Qt::CTRL | Qt::Key_L);
        QTest::newRow("line delete") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
        QTest::newRow("transpose lines") << QKeySequence(Qt::CTRL | Qt::Key_T);
        QTest::newRow("lower case") << QKeySequence(Qt::CTRL | Qt::Key_U);
    }

    void a_command_registered_later_takes_its_key_from_the_editor()
    {
        QFETCH(QKeySequence, key);
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ui::CodeEditor *editor = window.current_editor();
        test::set_text(*editor, "first\nsecond\n");
        editor->setFocus();

        QAction *later =
            window.commands()->add(QStringLiteral("test.later"), QStringLiteral("Later"), {key});
        QSignalSpy fired(later, &QAction::triggered);
        QTest::keyClick(editor, key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(fired.count(), 1);
        QCOMPARE(test::text_of(*editor), std::string("first\nsecond\n"));
    }
};

QTEST_MAIN(MenusTest)
#include "menus_test.moc"
