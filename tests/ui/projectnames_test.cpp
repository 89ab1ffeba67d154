// The open project's names in the window: the completion list, the action dialogs' name fields,
// the hover and call tip of a script, Go to Definition and Find Uses, on the Studio fixture.

#include "actions/catalog.h"
#include "project/project.h"
#include "ui/app/mainwindow.h"
#include "ui/app/namecommands.h"
#include "ui/common/commands.h"
#include "ui/common/projectnames.h"
#include "ui/dialog/actiondialog.h"
#include "ui/editor/calltips.h"
#include "ui/editor/codeeditor.h"
#include "ui/editor/dwelltips.h"
#include "ui/editor/projectlinks.h"
#include "ui/editor/syntaxmarks.h"
#include "ui/highlight/theme.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace tessavo;
using Sci = QsciScintillaBase;

namespace {

QString demo_folder()
{
    const char *dir = std::getenv("TESSAVO_SOURCE_DIR");
    return QString::fromUtf8(dir ? dir : TESSAVO_SOURCE_FALLBACK) +
           QStringLiteral("/tests/data/projects/demo.gmx");
}

std::shared_ptr<const project::Project> demo()
{
    project::Opened opened = project::open_project(demo_folder().toStdString());
    Q_ASSERT(opened.project);
    return std::make_shared<const project::Project>(std::move(*opened.project));
}

void open_demo(ui::ProjectNames &names)
{
    QSignalSpy changed(&names, &ui::ProjectNames::changed);
    names.open(demo());
    names.wait();
    QCOMPARE(changed.count(), 1);
    QVERIFY(names.has_names());
}

// Replaces the editor's text and puts the caret at `caret` bytes from its start.
void set_text(ui::CodeEditor &editor, const std::string &text, long caret)
{
    editor.clear_document();
    editor.insert_at_caret(text);
    editor.SendScintilla(Sci::SCI_GOTOPOS, caret);
}

QString chosen_entry(ui::CodeEditor &editor)
{
    std::string chosen(256, '\0');
    const long length = editor.SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, chosen.data());
    chosen.resize(std::size_t(length));
    return QString::fromStdString(chosen);
}

} // namespace

class ProjectNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void completion_offers_the_project_names_with_their_kinds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("object") << "x = obj_b"
                                << "obj_bat \u00b7 object"
                                << "x = obj_bat";
        QTest::newRow("script with its arguments") << "scr_mo"
                                                   << "scr_move(x, y, speed) \u00b7 script"
                                                   << "scr_move";
        QTest::newRow("constant") << "MAX_"
                                  << "MAX_SPEED \u00b7 constant"
                                  << "MAX_SPEED";
        // The project's script over the built-in of its name.
        QTest::newRow("script of a built-in's name") << "draw_healthb"
                                                     << "draw_healthbar(amount) \u00b7 script"
                                                     << "draw_healthbar";
        QTest::newRow("built-ins still there") << "draw_te"
                                               << "draw_text(x, y, string)"
                                               << "draw_text";
    }

    void completion_offers_the_project_names_with_their_kinds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        QFETCH(QString, inserted);
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open_demo(*window.project_names());
        ui::CodeEditor &editor = *window.current_editor();
        editor.setFocus();
        set_text(editor, typed.toStdString(), long(typed.toUtf8().size()));
        QVERIFY(editor.show_completions());
        QCOMPARE(chosen_entry(editor), entry);
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(QString::fromUtf8(editor.text_bytes().data(), qsizetype(editor.length_bytes())),
                 inserted);
        // Closed, the project's names are gone from the list.
        window.project_names()->close();
        set_text(editor, "obj_b", 5);
        QVERIFY(!editor.show_completions());
    }

    void a_name_field_completes_the_kind_and_marks_a_name_the_project_lacks()
    {
        ui::ProjectNames names;
        open_demo(names);
        ui::Choosers choosers;
        choosers.names = &names;
        const actions::Action *create = actions::find_action(100); // Create Instance
        QVERIFY(create);
        ui::ActionDialog dialog(*create, nullptr, choosers);
        auto *object = dialog.findChild<QLineEdit *>(QStringLiteral("field1"));
        auto *applies = dialog.findChild<QLineEdit *>(QStringLiteral("object_name"));
        QVERIFY(object && applies);
        for (QLineEdit *field : {object, applies}) {
            QVERIFY(field->completer());
            auto *model = qobject_cast<QStringListModel *>(field->completer()->model());
            QVERIFY(model);
            QCOMPARE(model->stringList(), (QStringList{"obj_bat", "obj_player"}));
            const QColor normal = field->palette().color(QPalette::Text);
            const struct
            {
                QString text;
                bool marked;
                QString tip;
            } cases[] = {
                {QStringLiteral("obj_player"), false, QString()},
                {QStringLiteral("obj_nope"), true,
                 QStringLiteral("The project has no object named obj_nope.")},
                {QStringLiteral("spr_wall"), true,
                 QStringLiteral(
                     "The project has no object named spr_wall (spr_wall is one of its sprite "
                     "names).")},
                // An expression is not looked up, nor is the field's default.
                {QStringLiteral("choose(obj_a, obj_b)"), false, QString()},
                {QStringLiteral("No object"), false, QString()},
            };
            for (const auto &c : cases) {
                field->setText(c.text);
                QCOMPARE(field->palette().color(QPalette::Text),
                         c.marked ? ui::theme::ink(gml::INK_ERROR) : normal);
                if (c.marked)
                    QCOMPARE(field->toolTip(), c.tip);
            }
            field->completer()->setCompletionPrefix(QStringLiteral("obj_b"));
            QCOMPARE(field->completer()->completionCount(), 1);
            QCOMPARE(field->completer()->currentCompletion(), QStringLiteral("obj_bat"));
        }
        // Ok is still allowed: the user may be about to make the object.
        object->setText(QStringLiteral("obj_nope"));
        QVERIFY(dialog.problem().isEmpty());
    }

    void hover_and_call_tip_of_a_script()
    {
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open_demo(*window.project_names());
        ui::CodeEditor &editor = *window.current_editor();
        const ui::ProjectLinks *links = ui::ProjectLinks::of(&editor);
        QVERIFY(links);
        set_text(editor, "scr_chase(obj_bat); // obj_bat\n", 0);
        QCOMPARE(links->text_at(12), QStringLiteral("obj_bat: object, in Enemies"));
        QCOMPARE(links->text_at(2),
                 QStringLiteral("scr_chase: script, in Enemies\n/// scr_chase(target)"));
        QCOMPARE(links->text_at(25), QString()); // in a comment
        // The project's draw_healthbar is its script, not the built-in.
        set_text(editor, "draw_healthbar(hp);\n", 0);
        QCOMPARE(editor.dwell_tips()->text_at(3), QStringLiteral("draw_healthbar: script\n/// "
                                                                 "draw_healthbar(amount)"));
        editor.setFocus();
        set_text(editor, "", 0);
        QTest::keyClicks(&editor, "scr_move(1, ");
        QCOMPARE(QString::fromStdString(editor.call_tips()->text()),
                 QStringLiteral("scr_move(x, y, speed)"));
        QCOMPARE(editor.call_tips()->current_argument(), (std::pair{12, 13}));
    }

    // The check as you type knows the project's scripts as --check PROJECT does.
    void the_marks_count_a_scripts_arguments()
    {
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui::CodeEditor &editor = *window.current_editor();
        set_text(editor, "scr_move(1);\ndraw_healthbar(hp);\n", 0);
        open_demo(*window.project_names());
        ui::SyntaxMarks &marks = *window.syntax_marks();
        QTRY_COMPARE(marks.mark_count(), 1);
        QCOMPARE(marks.message_at(2),
                 QStringLiteral("scr_move takes 3 arguments (x, y, speed), this call gives 1"));
    }

    void f12_and_ctrl_click_ask_for_a_scripts_definition()
    {
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open_demo(*window.project_names());
        ui::CodeEditor &editor = *window.current_editor();
        QSignalSpy asked(window.name_commands(), &ui::NameCommands::definition_requested);
        set_text(editor, "x = scr_chase(other);\n", 7);
        window.commands()->command(QStringLiteral("edit.go_to_definition"))->trigger();
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].value<project::NameKind>(), project::NameKind::script);
        QCOMPARE(asked[0][1].toString(), QStringLiteral("scr_chase"));
        // A name the project does not give asks for nothing.
        editor.SendScintilla(Sci::SCI_GOTOPOS, 15L);
        window.commands()->command(QStringLiteral("edit.go_to_definition"))->trigger();
        QCOMPARE(asked.count(), 1);
        const QPoint at(int(editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, 9L)),
                        int(editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, 9L)) + 4);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked[1][1].toString(), QStringLiteral("scr_chase"));
    }

    void shift_f12_lists_a_scripts_uses_and_opens_one()
    {
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open_demo(*window.project_names());
        ui::CodeEditor &editor = *window.current_editor();
        set_text(editor, "scr_move(1, 2, 3);\n", 3);
        window.commands()->command(QStringLiteral("edit.find_uses"))->trigger();
        ui::NameCommands &names = *window.name_commands();
        QVERIFY(names.uses_panel() && names.uses_panel()->isVisible());
        QCOMPARE(names.uses_panel()->windowTitle(), QStringLiteral("Uses of scr_move (1)"));
        QListWidget *list = names.uses_list();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("scr_spawn:5:1: scr_move(argument0, 0);"));
        emit list->itemActivated(list->item(0));
        ui::CodeEditor *opened = window.current_editor();
        QVERIFY(opened != &editor);
        QCOMPARE(opened->caret_line(), 4L);
        QVERIFY(QString::fromUtf8(opened->text_bytes().data(), qsizetype(opened->length_bytes()))
                    .startsWith(QStringLiteral("/// scr_spawn(what, ...)")));
    }
};

QTEST_MAIN(ProjectNamesTest)
#include "projectnames_test.moc"
