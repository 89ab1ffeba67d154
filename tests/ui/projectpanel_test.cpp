// The Project panel as a user drives it: a project opened as the command line, a drop or Open
// Recent open one; its tree by kind and folder; the filter; Enter on a script opening its tab,
// editable for Studio and read only for GameMaker 8; and the keys between the filter, the tree
// and the editor.

#include "editor_fixture.h"
#include "gm8_writer.h"
#include "ui/app/documents.h"
#include "ui/app/editorshell.h"
#include "ui/app/mainwindow.h"
#include "ui/app/namecommands.h"
#include "ui/app/projectpanel.h"
#include "ui/common/commands.h"
#include "ui/common/projectnames.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"
#include "ui/files/recentfiles.h"
#include "ui/object/objecttab.h"
#include "ui/project/projecttree.h"
#include "ui/project/projectview.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace tessavo;

namespace {

QString demo_project()
{
    return qEnvironmentVariable("TESSAVO_SOURCE_DIR") +
           QStringLiteral("/tests/data/projects/demo.gmx/demo.project.gmx");
}

// One line per entry of the tree as shown, indented two blanks a level; "!" after a resource
// that has a note (a missing file).
void describe(const QAbstractItemModel *model, const QModelIndex &parent, const QString &indent,
              QStringList &lines)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const bool noted =
            index.data(Qt::ToolTipRole).toString().contains(QStringLiteral("is missing"));
        lines << indent + index.data().toString() + (noted ? QStringLiteral("!") : QString());
        describe(model, index, indent + QStringLiteral("  "), lines);
    }
}

QStringList tree_lines(const ui::ProjectPanel *panel)
{
    QStringList lines;
    describe(panel->view()->tree()->model(), QModelIndex(), QString(), lines);
    return lines;
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray editor_bytes(const ui::CodeEditor *editor)
{
    const std::string_view text = editor->text_bytes();
    return {text.data(), qsizetype(text.size())};
}

} // namespace

class ProjectPanelTest : public QObject
{
    Q_OBJECT
private slots:
    // As `tessavo PROJECT`, a drop and Open Recent do: through the shell's open_file.
    void a_project_opens_in_the_panel_with_its_tree_in_order()
    {
        ui::MainWindow window;
        ui::ProjectPanel *panel = window.project_panel();
        QSignalSpy opened(panel, &ui::ProjectPanel::project_opened);
        QVERIFY(panel->isHidden());
        QVERIFY(window.editor_shell()->open_file(demo_project()));
        QCOMPARE(opened.count(), 1);
        QVERIFY(!panel->isHidden());
        QCOMPARE(QFileInfo(panel->project_path()), QFileInfo(demo_project()));
        // The project is no document: the one untitled tab stays as it was.
        QCOMPARE(window.documents()->all().size(), 1);
        QVERIFY(window.documents()->current()->untouched());
        QCOMPARE(QFileInfo(ui::recent::read().value(0)), QFileInfo(demo_project()));
        QCOMPARE(tree_lines(panel), (QStringList{
                                        "Sounds",        "  snd_jump",
                                        "Sprites",       "  Characters",
                                        "    Heroes",    "      spr_player",
                                        "  spr_wall",    "Backgrounds",
                                        "  bg_sky",      "Paths",
                                        "  pth_patrol",  "Scripts",
                                        "  scr_move",    "  Enemies",
                                        "    scr_chase", "  draw_healthbar",
                                        "  scr_hud",     "  scr_spawn",
                                        "Shaders",       "  sh_wave",
                                        "Fonts",         "  fnt_score",
                                        "Time Lines",    "  tl_intro",
                                        "Objects",       "  obj_player",
                                        "  Enemies",     "    obj_bat!",
                                        "Rooms",         "  rm_start",
                                    }));
    }

    void the_filter_narrows_the_tree_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("current");
        QTest::newRow("part of names")
            << QStringLiteral("scr") << QStringList{"Scripts",       "  scr_move", "  Enemies",
                                                    "    scr_chase", "  scr_hud",  "  scr_spawn"}
            << QStringLiteral("scr_move");
        QTest::newRow("any case, in a folder")
            << QStringLiteral("BAT") << QStringList{"Objects", "  Enemies", "    obj_bat!"}
            << QStringLiteral("obj_bat");
        QTest::newRow("a folder's name alone matches nothing")
            << QStringLiteral("Heroes") << QStringList{} << QString();
    }

    void the_filter_narrows_the_tree()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, lines);
        QFETCH(QString, current);
        ui::MainWindow window;
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(demo_project()));
        const QStringList all = tree_lines(panel);
        QTest::keyClicks(panel->view()->filter_box(), query);
        QCOMPARE(tree_lines(panel), lines);
        // The first match is current, for Enter in the box.
        QCOMPARE(panel->view()->tree()->currentIndex().data().toString(), current);
        panel->view()->filter_box()->clear();
        QCOMPARE(tree_lines(panel), all);
        // The match stays current when the filter goes.
        QCOMPARE(panel->view()->tree()->currentIndex().data().toString(),
                 current.isEmpty() ? QStringLiteral("snd_jump") : current);
    }

    // Down from the box into the tree, Enter there: the script's own file in a tab, editable; a
    // second time its tab shows again.
    void enter_on_a_studio_script_opens_its_file()
    {
        ui::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(demo_project()));
        QLineEdit *filter = panel->view()->filter_box();
        QTRY_COMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, QStringLiteral("move"));
        QTest::keyClick(filter, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), panel->view()->tree());
        QTest::keyClick(panel->view()->tree(), Qt::Key_Return);

        const QString script =
            QFileInfo(demo_project()).absolutePath() + QStringLiteral("/scripts/scr_move.gml");
        ui::Document *document = window.documents()->current();
        QCOMPARE(QFileInfo(document->files()->document_path()), QFileInfo(script));
        QCOMPARE(editor_bytes(document->editor()), file_bytes(script));
        QVERIFY(!document->editor()->isReadOnly());
        QCOMPARE(window.documents()->all().size(), 1);

        window.documents()->new_document();
        window.current_editor()->insert_at_caret("other");
        QVERIFY(panel->open_script(QStringLiteral("scr_move")));
        QCOMPARE(window.documents()->current(), document);
        QCOMPARE(window.documents()->all().size(), 2);

        // Escape in the panel hands the keys back to the editor; Ctrl+Shift+P takes them to the
        // filter, and there hides the panel.
        panel->view()->focus_filter();
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), window.current_editor());
        QTest::keyClick(window.current_editor(), Qt::Key_P,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClick(filter, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(panel->isHidden());
        QCOMPARE(QApplication::focusWidget(), window.current_editor());
    }

    // Listed all the same, with its note; opening it says why it cannot be, and opens no tab.
    void a_script_whose_file_is_missing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("gone.project.gmx"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("<assets>\n  <scripts name=\"scripts\">\n"
                      "    <script>scripts\\scr_gone.gml</script>\n  </scripts>\n</assets>\n");
        }
        auto owned = std::make_unique<test::FakePrompts>();
        test::FakePrompts *prompts = owned.get();
        ui::MainWindow window(ui::Seams{std::move(owned), {}});
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(path));
        QCOMPARE(tree_lines(panel), (QStringList{"Scripts", "  scr_gone!"}));
        QTest::keyClick(panel->view()->filter_box(), Qt::Key_Return);
        QCOMPARE(prompts->count(QStringLiteral("warn")), 1);
        QVERIFY(prompts->shown.back().details.contains(QStringLiteral("is missing")));
        QCOMPARE(window.documents()->all().size(), 1);
        QVERIFY(window.documents()->current()->untouched());
    }

    void a_gamemaker_8_script_opens_read_only()
    {
        QTemporaryDir folder;
        gm8_writer::File file;
        file.kinds[gm8_writer::scripts] = {{"scr_jump", "vspeed = -8;\r\nsound_play(snd);\r\n"},
                                           {"scr_land", "vspeed = 0;"}};
        const QString path = folder.filePath(QStringLiteral("game.gm81"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            const std::string bytes = gm8_writer::write(file).bytes;
            out.write(bytes.data(), qint64(bytes.size()));
        }
        ui::MainWindow window;
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(path));
        QTest::keyClicks(panel->view()->filter_box(), QStringLiteral("jump"));
        QTest::keyClick(panel->view()->filter_box(), Qt::Key_Return);

        ui::Document *document = window.documents()->current();
        ui::CodeEditor *editor = document->editor();
        QCOMPARE(editor_bytes(editor), QByteArray("vspeed = -8;\r\nsound_play(snd);\r\n"));
        QVERIFY(editor->isReadOnly());
        const QTabWidget *tabs = window.documents()->tabs();
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("scr_jump [read only]"));
        QVERIFY(tabs->tabToolTip(tabs->currentIndex()).contains(QStringLiteral("read only")));
        QCOMPARE(window.windowTitle(), QStringLiteral("scr_jump [read only] - Tessavo"));
        QTest::keyClicks(editor, QStringLiteral("typed"));
        QCOMPARE(editor_bytes(editor), QByteArray("vspeed = -8;\r\nsound_play(snd);\r\n"));
        QVERIFY(!document->files()->has_unsaved_changes());

        QVERIFY(panel->open_script(QStringLiteral("scr_land")));
        QCOMPARE(window.documents()->all().size(), 2);
        QVERIFY(panel->open_script(QStringLiteral("scr_jump")));
        QCOMPARE(window.documents()->current(), document);
        QCOMPARE(window.documents()->all().size(), 2);
        // The file is only read.
        QCOMPARE(file_bytes(path), QByteArray::fromStdString(gm8_writer::write(file).bytes));
    }

    void show_resource_reveals_an_entry_the_filter_hid()
    {
        ui::MainWindow window;
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(demo_project()));
        QTest::keyClicks(panel->view()->filter_box(), QStringLiteral("scr"));
        QVERIFY(panel->show_resource(project::Kind::object, QStringLiteral("obj_bat")));
        QCOMPARE(panel->view()->tree()->currentIndex().data().toString(),
                 QStringLiteral("obj_bat"));
        QVERIFY(panel->view()->filter_box()->text().isEmpty());
        QVERIFY(!panel->show_resource(project::Kind::sprite, QStringLiteral("obj_bat")));
    }

    // An object opens in a tab of its own: its events, its actions and their GML, read only; a
    // second Enter shows the same tab, and closing it asks nothing.
    void an_object_opens_in_an_object_tab()
    {
        ui::MainWindow window;
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(demo_project()));
        QTest::keyClicks(panel->view()->filter_box(), QStringLiteral("obj_player"));
        QTest::keyClick(panel->view()->filter_box(), Qt::Key_Return);
        ui::Document *document = window.documents()->current();
        auto *tab = qobject_cast<ui::ObjectTab *>(document->page());
        QVERIFY(tab);
        QCOMPARE(window.documents()->tabs()->currentWidget(), tab);
        QCOMPARE(tab->gml_view(), document->editor());
        QVERIFY(tab->events_list()->count() > 0);
        QVERIFY(document->editor()->isReadOnly());
        QVERIFY(!document->files()->has_unsaved_changes());
        QVERIFY(document->tab_text().startsWith(u"obj_player"));

        QTest::keyClick(panel->view()->filter_box(), Qt::Key_Return);
        QCOMPARE(window.documents()->all().size(), 2);
        QVERIFY(window.documents()->close(document));
        QCOMPARE(window.documents()->all().size(), 1);
    }

    // The names follow the panel's project, and F12 on a name lands in the panel: a script in
    // its tab, any other resource on its entry.
    void the_names_follow_the_open_project()
    {
        ui::MainWindow window;
        ui::ProjectPanel *panel = window.project_panel();
        ui::ProjectNames *names = window.project_names();
        QVERIFY(panel->open_project(demo_project()));
        QTRY_VERIFY(names->index() != nullptr);
        emit window.name_commands()->definition_requested(project::NameKind::script,
                                                          QStringLiteral("scr_chase"));
        QCOMPARE(QFileInfo(window.documents()->current()->files()->document_path()).fileName(),
                 QStringLiteral("scr_chase.gml"));
        emit window.name_commands()->definition_requested(project::NameKind::object,
                                                          QStringLiteral("obj_bat"));
        QCOMPARE(panel->view()->tree()->currentIndex().data().toString(),
                 QStringLiteral("obj_bat"));
        panel->close_project();
        QTRY_VERIFY(names->index() == nullptr);
    }

    // A damaged file is refused with the place, and the project open before stays.
    void a_file_that_is_no_project_is_refused()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cut.gmk"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(gm8_writer::write({}).bytes.substr(0, 60)));
        }
        auto owned = std::make_unique<test::FakePrompts>();
        test::FakePrompts *prompts = owned.get();
        ui::MainWindow window(ui::Seams{std::move(owned), {}});
        ui::ProjectPanel *panel = window.project_panel();
        QVERIFY(panel->open_project(demo_project()));
        QSignalSpy closed(panel, &ui::ProjectPanel::project_closed);
        QVERIFY(!window.editor_shell()->open_file(path));
        QCOMPARE(prompts->count(QStringLiteral("warn")), 1);
        QVERIFY(prompts->shown.back().details.contains(QStringLiteral("cut.gmk")));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(QFileInfo(panel->project_path()), QFileInfo(demo_project()));
    }
};

QTEST_MAIN(ProjectPanelTest)
#include "projectpanel_test.moc"
