// Editing an object in its tab as a user does: a tile of the palette inserting its action, undo
// and redo through the window's commands, the event converted to code and saved through the safe
// save, with a backup first; a dialog's edit touching only its action; code turned back into
// actions after the question; a file changed on disk never overwritten without asking. With
// TESSAVO_SCREENSHOT_DIR set, the tab, a dialog from an action row and the question are saved
// there as pictures.

#include "editor_fixture.h"
#include "modal.h"
#include "ui/app/documents.h"
#include "ui/app/mainwindow.h"
#include "ui/app/projectpanel.h"
#include "ui/common/commands.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"
#include "ui/object/objecttab.h"
#include "ui/project/projectview.h"

#include "actions/catalog.h"
#include "actions/emit.h"
#include "project/libactions.h"
#include "project/objectconvert.h"
#include "project/objectgml.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <QUndoStack>

#include <filesystem>

using namespace tessavo;

namespace {

QString source_dir()
{
    return qEnvironmentVariable("TESSAVO_SOURCE_DIR");
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString screenshot(const char *name)
{
    const QString dir = qEnvironmentVariable("TESSAVO_SCREENSHOT_DIR");
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + QLatin1String(name);
}

// The demo project copied where the test may write it, opened in a window with the object's tab.
struct OpenObject
{
    QTemporaryDir folder;
    test::FakePrompts *prompts = nullptr;
    std::unique_ptr<ui::MainWindow> window;
    ui::Document *document = nullptr;
    ui::ObjectTab *tab = nullptr;
    QString project, file;

    explicit OpenObject(const QString &name, const QString &kind = QStringLiteral("objects"))
    {
        const std::filesystem::path from =
            source_dir().toStdString() + "/tests/data/projects/demo.gmx";
        const std::filesystem::path to = folder.filePath(QStringLiteral("demo.gmx")).toStdString();
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
        project = QString::fromStdString((to / "demo.project.gmx").string());
        const std::string suffix =
            kind == QStringLiteral("objects") ? ".object.gmx" : ".timeline.gmx";
        file = QString::fromStdString(
            (to / kind.toStdString() / (name.toStdString() + suffix)).string());
        auto owned = std::make_unique<test::FakePrompts>();
        prompts = owned.get();
        window = std::make_unique<ui::MainWindow>(ui::Seams{std::move(owned), {}});
        window->resize(1400, 800);
        window->show();
        ui::ProjectPanel *panel = window->project_panel();
        if (!panel->open_project(project))
            return;
        QTest::keyClicks(panel->view()->filter_box(), name);
        QTest::keyClick(panel->view()->filter_box(), Qt::Key_Return);
        document = window->documents()->current();
        tab = qobject_cast<ui::ObjectTab *>(document->page());
    }

    void command(const char *id) const
    {
        window->commands()->command(QString::fromLatin1(id))->trigger();
    }
};

} // namespace

class ObjectEditingTest : public QObject
{
    Q_OBJECT
private slots:
    void a_tile_undo_conversion_and_save()
    {
        OpenObject open(QStringLiteral("obj_player"));
        QVERIFY(open.tab && open.tab->editable());
        const QByteArray before = file_bytes(open.file);
        open.tab->select_event(0); // Create
        QCOMPARE(open.tab->actions_list()->count(), 1);

        // Set Alarm from the palette: its dialog, Ok with 30 steps.
        test::when_modal([](QWidget *dialog) {
            auto *steps = dialog->findChild<QLineEdit *>(QStringLiteral("field1"));
            steps->setText(QStringLiteral("30"));
            static_cast<QDialog *>(dialog)->accept();
        });
        open.window->run_action(*actions::find_action(200));
        QCOMPARE(open.tab->actions_list()->count(), 2);
        QCOMPARE(open.tab->actions_list()->item(1)->text().left(29),
                 QStringLiteral("Set Alarm: number of steps 30"));
        QVERIFY(open.document->files()->has_unsaved_changes());
        QVERIFY(open.document->tab_text().endsWith(QLatin1Char('*')));
        if (const QString shot = screenshot("object-tab.png"); !shot.isEmpty()) {
            open.tab->select_action(1);
            QTest::qWait(100);
            open.window->grab().save(shot);
        }

        // Ctrl+Z while the tab is current undoes the object's edit, not text.
        open.command("edit.undo");
        QCOMPARE(open.tab->actions_list()->count(), 1);
        QVERIFY(!open.document->files()->has_unsaved_changes());
        open.command("edit.redo");
        QCOMPARE(open.tab->actions_list()->count(), 2);

        QVERIFY(open.tab->convert_to_code(true));
        QCOMPARE(open.tab->actions_list()->count(), 1);
        QVERIFY(project::is_code_action(open.tab->object().events[0].actions[0]));

        QVERIFY(open.document->files()->save());
        QCOMPARE(
            file_bytes(open.file),
            file_bytes(source_dir() +
                       QStringLiteral("/tests/data/objects/saved/obj_player_create.object.gmx")));
        QVERIFY(!open.document->files()->has_unsaved_changes());
        // The backup holds the file as it was; the first save says GameMaker must reload.
        const QString backups = QFileInfo(open.project).dir().filePath(QStringLiteral("BACKUPS"));
        QCOMPARE(file_bytes(backups + QStringLiteral("/obj_player.object.gmx.1")), before);
        QCOMPARE(open.prompts->shown.size(), std::size_t(1));
        QCOMPARE(open.prompts->shown[0].kind, QStringLiteral("inform"));
        QVERIFY(open.prompts->shown[0].details.contains(QStringLiteral("reload the project")));

        // Saved again without a change: nothing written, nothing said, no second backup.
        const QDateTime written = QFileInfo(open.file).lastModified();
        QTest::qWait(20);
        QVERIFY(open.document->files()->save());
        QCOMPARE(QFileInfo(open.file).lastModified(), written);
        QVERIFY(!QFileInfo::exists(backups + QStringLiteral("/obj_player.object.gmx.2")));
        QCOMPARE(open.prompts->shown.size(), std::size_t(1));

        // Back to actions: the same Set Alarm as before the conversion.
        QVERIFY(open.tab->turn_into_actions());
        QCOMPARE(open.tab->actions_list()->count(), 2);
        QCOMPARE(open.tab->actions_list()->item(1)->text().left(29),
                 QStringLiteral("Set Alarm: number of steps 30"));
    }

    // Ok in a dialog opened from an action's row writes its values into that action alone.
    void a_dialog_edit_changes_only_its_action()
    {
        OpenObject open(QStringLiteral("obj_player"));
        QVERIFY(open.tab);
        open.tab->select_event(0);
        const QByteArray before = file_bytes(open.file);
        test::when_modal([](QWidget *dialog) {
            const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
            QVERIFY(edits.size() >= 2);
            // Set Variable: hp to 5.
            for (QLineEdit *edit : edits)
                if (edit->text() == QStringLiteral("3"))
                    edit->setText(QStringLiteral("5"));
            if (const QString shot = screenshot("object-action-dialog.png"); !shot.isEmpty())
                dialog->grab().save(shot);
            static_cast<QDialog *>(dialog)->accept();
        });
        open.tab->actions_list()->setCurrentRow(0);
        QTest::keyClick(open.tab->actions_list(), Qt::Key_Return);
        QVERIFY(open.document->files()->save());
        QByteArray expected = before;
        expected.replace("<string>3</string>", "<string>5</string>");
        QCOMPARE(file_bytes(open.file), expected);
    }

    // Code only partly made of actions: the question says which lines stay code; Cancel keeps
    // the code, Split turns the rest into actions.
    void code_partly_actions_asks_first()
    {
        OpenObject open(QStringLiteral("obj_player"));
        QVERIFY(open.tab);
        open.tab->select_event(0);
        open.tab->actions_list()->setCurrentRow(0);
        QVERIFY(open.tab->insert_action(*actions::find_action(315), {}));
        const actions::Action &alarm = *actions::find_action(200);
        const std::string code = "show_debug_message(\"start\");\n" +
                                 actions::emit_gml(alarm, actions::default_values(alarm)) + "\n";
        // The code action's code is edited in the pane, which holds it while it is selected.
        open.tab->select_action(1);
        ui::CodeEditor *pane = open.document->editor();
        QCOMPARE(open.tab->code_row(), 1);
        QVERIFY(!pane->isReadOnly());
        pane->insert(QString::fromStdString(code));
        QVERIFY(open.document->files()->has_unsaved_changes());
        QCOMPARE(open.tab->actions_list()->count(), 2);

        open.prompts->choice_answers.push_back(QStringLiteral("Cancel"));
        QVERIFY(!open.tab->turn_into_actions());
        QCOMPARE(open.tab->actions_list()->count(), 2);
        const test::FakePrompts::Shown &asked = open.prompts->shown.back();
        QCOMPARE(asked.choices, (QStringList{"Split", "Cancel"}));
        QVERIFY2(asked.details.contains(QStringLiteral("Line 1 stays code")),
                 qPrintable(asked.details));

        QVERIFY(open.tab->turn_into_actions());
        const auto &actions = open.tab->object().events[0].actions;
        QCOMPARE(actions.size(), std::size_t(3));
        QVERIFY(project::is_code_action(actions[1]));
        QCOMPARE(project::action_code(actions[1]), std::string("show_debug_message(\"start\");\n"));
        QCOMPARE(project::map_action(actions[2])->action->id, 200);

        // Each edit is one step back.
        open.command("edit.undo");
        QCOMPARE(open.tab->object().events[0].actions.size(), std::size_t(2));
        open.command("edit.undo");
        QVERIFY(project::action_code(open.tab->object().events[0].actions[1]).empty());
        open.command("edit.undo");
        QCOMPARE(open.tab->object().events[0].actions.size(), std::size_t(1));
        QVERIFY(!open.document->files()->has_unsaved_changes());
    }

    // Each edit is one undo step: undone, the object is as before; redone, as after.
    void each_edit_undoes_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("insert") << 0;
        QTest::newRow("delete") << 1;
        QTest::newRow("move") << 2;
        QTest::newRow("copy and paste") << 3;
        QTest::newRow("add event") << 4;
        QTest::newRow("remove event") << 5;
        QTest::newRow("values") << 6;
    }
    void each_edit_undoes()
    {
        QFETCH(int, edit);
        OpenObject open(QStringLiteral("obj_player"));
        QVERIFY(open.tab);
        open.tab->select_event(0);
        const actions::Action &alarm = *actions::find_action(200);
        QVERIFY(open.tab->insert_action(alarm, actions::default_values(alarm)));
        open.tab->undo_stack()->setClean();
        const std::string before = project::object_gml(open.tab->object());
        QListWidget *list = open.tab->actions_list();
        list->setCurrentRow(0);
        bool done = false;
        switch (edit) {
        case 0:
            done = open.tab->insert_action(alarm, actions::default_values(alarm));
            break;
        case 1:
            done = open.tab->delete_actions();
            break;
        case 2:
            done = open.tab->move_actions(1);
            break;
        case 3:
            open.tab->copy_actions();
            done = open.tab->paste_actions();
            break;
        case 4: {
            project::Event step;
            step.type = project::event_type::step;
            done = open.tab->add_event(step);
            break;
        }
        case 5:
            done = open.tab->remove_event();
            break;
        case 6: {
            auto mapped = project::map_action(open.tab->object().events[0].actions[0]);
            mapped->values.fields[0].text = "7"; // steps
            done = open.tab->set_values(0, mapped->values);
            break;
        }
        }
        QVERIFY(done);
        const std::string after = project::object_gml(open.tab->object());
        QVERIFY(after != before);
        QVERIFY(open.document->files()->has_unsaved_changes());
        QCOMPARE(open.tab->undo_stack()->count(), 2);
        open.command("edit.undo");
        QCOMPARE(project::object_gml(open.tab->object()), before);
        QVERIFY(!open.document->files()->has_unsaved_changes());
        open.command("edit.redo");
        QCOMPARE(project::object_gml(open.tab->object()), after);
    }

    // Another program's change since the file was read is not written over without asking.
    void a_file_changed_on_disk_is_not_overwritten()
    {
        OpenObject open(QStringLiteral("obj_player"));
        QVERIFY(open.tab);
        open.tab->select_event(0);
        open.tab->actions_list()->setCurrentRow(0);
        QVERIFY(open.tab->delete_actions());
        const QByteArray theirs = file_bytes(open.file) + "<!-- theirs -->\n";
        write_bytes(open.file, theirs);
        open.prompts->choice_answers.push_back(QStringLiteral("Cancel"));
        QVERIFY(!open.document->files()->save());
        QCOMPARE(file_bytes(open.file), theirs);
        QVERIFY(open.document->files()->has_unsaved_changes());

        // Closing the tab asks about its changes; Don't Save lets them go, the file untouched.
        open.prompts->choice_answers.push_back(QStringLiteral("Don't Save"));
        QVERIFY(open.window->documents()->close(open.document));
        QVERIFY(open.prompts->shown.back().details.contains(QStringLiteral("obj_player")));
        QCOMPARE(file_bytes(open.file), theirs);
    }

    // A timeline's moments are added by step, in step order, and written as GameMaker writes
    // its entries.
    void a_timeline_gets_a_moment()
    {
        OpenObject open(QStringLiteral("tl_intro"), QStringLiteral("timelines"));
        QVERIFY(open.tab && open.tab->editable());
        project::Event moment;
        moment.type = project::event_type::moment;
        moment.number = 30;
        QVERIFY(open.tab->add_event(moment));
        const actions::Action &alarm = *actions::find_action(200);
        QVERIFY(open.tab->insert_action(alarm, actions::default_values(alarm)));
        QCOMPARE(open.tab->events_list()->item(1)->text(), QStringLiteral("Step 30"));
        QVERIFY(open.document->files()->save());
        const project::ObjectRead read = project::read_studio_object_file(open.file.toStdString());
        QVERIFY(read.object);
        QCOMPARE(read.object->events.size(), std::size_t(2));
        QCOMPARE(read.object->events[1].number, 30);
        QCOMPARE(project::map_action(read.object->events[1].actions.at(0))->action->id, 200);
        // The step 0 entry kept its bytes.
        QVERIFY(file_bytes(open.file).contains(
            "  <entry>\r\n    <step>0</step>\r\n    <event/>\r\n  </entry>\r\n"));
    }

    // Edit Action on the event's GML opens the dialog of the action the caret is in.
    void edit_action_in_the_gml()
    {
        OpenObject open(QStringLiteral("obj_player"));
        QVERIFY(open.tab);
        open.tab->select_event(0);
        open.tab->gml_view()->setCursorPosition(0, 2);
        open.window->activateWindow();
        open.tab->gml_view()->setFocus();
        QTRY_VERIFY(open.tab->gml_view()->hasFocus());
        QString opened;
        test::when_modal([&opened](QWidget *dialog) {
            opened = dialog->windowTitle();
            static_cast<QDialog *>(dialog)->reject();
        });
        QTest::keyClick(open.tab->gml_view(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(opened, QStringLiteral("Set Variable"));
    }
};

QTEST_MAIN(ObjectEditingTest)
#include "objectediting_test.moc"
