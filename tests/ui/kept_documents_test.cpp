// What outlasts a run of the window: the session reopens the files with their tab and lines, and
// the recovery copies follow each document's unsaved text and come back after a run that ended
// without exiting.

#include "editor_fixture.h"
#include "ui/app/documentrecovery.h"
#include "ui/app/documents.h"
#include "ui/app/editorshell.h"
#include "ui/app/keptdocuments.h"
#include "ui/app/mainwindow.h"
#include "ui/app/projectpanel.h"
#include "ui/app/session.h"
#include "ui/common/commands.h"
#include "ui/common/settings.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/filecommands.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace tessavo;
using test::bytes_of;
using test::write_file;

namespace {

// The program's window: settings kept, questions answered by the test.
struct Window
{
    Window() : window(seams(prompts)) { window.keep_settings(); }
    static ui::Seams seams(test::FakePrompts *&prompts)
    {
        auto owned = std::make_unique<test::FakePrompts>();
        prompts = owned.get();
        return {std::move(owned), {}};
    }
    test::FakePrompts *prompts = nullptr;
    ui::MainWindow window;

    ui::Documents &documents() { return *window.documents(); }
    QStringList tab_texts()
    {
        QStringList texts;
        for (int i = 0; i < documents().tabs()->count(); ++i)
            texts << documents().tabs()->tabText(i);
        return texts;
    }
    QString current_tab()
    {
        return documents().tabs()->tabText(documents().tabs()->currentIndex());
    }
};

QByteArray lines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "x = " + QByteArray::number(i) + ";\n";
    return text;
}

} // namespace

class KeptDocumentsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        write_file(path, bytes);
        return path;
    }

private slots:
    void init() { QFile::remove(ui::settings::file_path()); }

    // What is written is what is read; what cannot be read is left out, never a failed start.
    void a_session_reads_back_as_written_data()
    {
        QTest::addColumn<QStringList>("written"); // key=value lines under [session]
        QTest::addColumn<QStringList>("read");    // path:caret:first, "current N", "project P"
        QTest::newRow("two files, a project")
            << QStringList{"files/1/path=/a.gml",
                           "files/1/caretLine=4",
                           "files/1/firstVisibleLine=2",
                           "files/2/path=/b.gml",
                           "files/size=2",
                           "current=1",
                           "project=/games/one.gmx"}
            << QStringList{"/a.gml:4:2", "/b.gml:0:0", "current 1", "project /games/one.gmx"};
        QTest::newRow("a relative path and bad numbers")
            << QStringList{"files/1/path=a.gml",   "files/2/path=/b.gml",
                           "files/2/caretLine=-3", "files/2/firstVisibleLine=x",
                           "files/size=2",         "current=1"}
            << QStringList{"/b.gml:0:0", "current 0", "project "};
        QTest::newRow("current out of range")
            << QStringList{"files/1/path=/a.gml", "files/size=1", "current=7"}
            << QStringList{"/a.gml:0:0", "current -1", "project "};
        QTest::newRow("nothing kept") << QStringList{} << QStringList{"current -1", "project "};
    }
    void a_session_reads_back_as_written()
    {
        QFETCH(QStringList, written);
        QFETCH(QStringList, read);
        {
            const auto store = ui::settings::open_store();
            for (const QString &line : written)
                store->setValue(QStringLiteral("session/") + line.section(u'=', 0, 0),
                                line.section(u'=', 1));
        }
        const ui::Session session = ui::Session::read(*ui::settings::open_store());
        QStringList got;
        for (const ui::Session::File &kept : session.files)
            got << QStringLiteral("%1:%2:%3")
                       .arg(kept.path)
                       .arg(kept.caret_line)
                       .arg(kept.first_visible_line);
        got << QStringLiteral("current %1").arg(session.current)
            << QStringLiteral("project %1").arg(session.project);
        QCOMPARE(got, read);

        // Written back and read again, it is the same; a shorter one leaves nothing behind.
        session.write(*ui::settings::open_store());
        QCOMPARE(ui::Session::read(*ui::settings::open_store()), session);
        ui::Session shorter;
        shorter.write(*ui::settings::open_store());
        QCOMPARE(ui::Session::read(*ui::settings::open_store()), shorter);
    }

    // Quit with three files open; start again: the same tabs, the same current one, each caret
    // on its line and the same first line in view. A file gone meanwhile is skipped with a note,
    // and a file from the command line opens beside the session, current.
    void quit_and_start_again_restores_the_files()
    {
        const QString a = file("a.gml", lines(300)), b = file("b.gml", lines(300)),
                      c = file("c.gml", lines(3)), extra = file("extra.gml", lines(2));
        {
            Window first;
            first.window.show();
            first.window.kept_documents()->start({a, b, c});
            first.documents().new_document(); // an untitled tab is no part of the session
            const struct
            {
                QString path;
                int caret, top;
            } places[] = {{a, 120, 100}, {b, 250, 240}};
            for (const auto &place : places) {
                QVERIFY(first.documents().open_file(place.path));
                ui::CodeEditor *editor = first.documents().current_editor();
                editor->go_to(place.caret + 1);
                editor->setFirstVisibleLine(place.top);
            }
            QCOMPARE(first.tab_texts(), QStringList({"a.gml", "b.gml", "c.gml", "Untitled"}));
            QVERIFY(first.documents().open_file(b));
            first.window.kept_documents()->set_project(QStringLiteral("/games/one.gmx"));
            first.window.close();
        }
        QFile::remove(c);

        const auto check = [&](Window &second) {
            for (const auto &[path, caret, top] :
                 {std::tuple{a, 120L, 100}, std::tuple{b, 250L, 240}}) {
                QVERIFY(second.documents().open_file(path));
                ui::CodeEditor *editor = second.documents().current_editor();
                QCOMPARE(editor->caret_line(), caret);
                QCOMPARE(editor->firstVisibleLine(), top);
                QVERIFY(!editor->isModified());
            }
        };
        {
            Window second;
            second.window.show();
            second.window.kept_documents()->start();
            QCOMPARE(second.tab_texts(), QStringList({"a.gml", "b.gml"}));
            QCOMPARE(second.current_tab(), QStringLiteral("b.gml"));
            QVERIFY2(second.window.statusBar()->currentMessage().contains(u"c.gml"),
                     qPrintable(second.window.statusBar()->currentMessage()));
            QCOMPARE(second.prompts->count(QStringLiteral("warn")), 0);
            check(second);
            second.window.close();
        }
        {
            Window third;
            third.window.show();
            third.window.kept_documents()->start({extra});
            QCOMPARE(third.tab_texts(), QStringList({"a.gml", "b.gml", "extra.gml"}));
            QCOMPARE(third.current_tab(), QStringLiteral("extra.gml"));
            check(third);
            // Turned off, the next start opens only what it is given.
            third.window.commands()->command(QStringLiteral("file.reopen_at_start"))->toggle();
            third.window.close();
        }
        Window fourth;
        // The caller's entry outlives the files not reopened.
        QCOMPARE(fourth.window.kept_documents()->project(), QStringLiteral("/games/one.gmx"));
        QVERIFY(!fourth.window.commands()
                     ->command(QStringLiteral("file.reopen_at_start"))
                     ->isChecked());
        fourth.window.show();
        fourth.window.kept_documents()->start();
        QCOMPARE(fourth.tab_texts(), QStringList({"Untitled"}));
    }

    // The project open at exit opens again in the panel, whether it came from the command line
    // or from the panel; closed, it is gone from the session.
    void the_open_project_is_part_of_the_session()
    {
        const QString demo = qEnvironmentVariable("TESSAVO_SOURCE_DIR") +
                             QStringLiteral("/tests/data/projects/demo.gmx/demo.project.gmx");
        {
            Window first;
            first.window.show();
            first.window.kept_documents()->start({demo});
            QCOMPARE(QFileInfo(first.window.project_panel()->project_path()), QFileInfo(demo));
            QCOMPARE(first.tab_texts(), QStringList({"Untitled"}));
            first.window.close();
        }
        {
            Window second;
            second.window.show();
            second.window.kept_documents()->start();
            QCOMPARE(QFileInfo(second.window.project_panel()->project_path()), QFileInfo(demo));
            second.window.project_panel()->close_project();
            second.window.close();
        }
        Window third;
        third.window.show();
        third.window.kept_documents()->start();
        QVERIFY(third.window.project_panel()->project_path().isEmpty());
    }

    // A document's copy follows its unsaved text: a save takes it away, and so does a close
    // without saving, and a normal exit takes every one.
    void a_copy_lasts_as_long_as_the_unsaved_text()
    {
        const QString folder = dir_.filePath(QStringLiteral("recovery-follow"));
        const QString path = file("saved.gml", "a = 1;\n");
        Window window;
        window.window.show();
        ui::DocumentRecovery recovery(&window.window, window.documents(), *window.prompts, folder,
                                      20);
        QVERIFY(recovery.start(nullptr));
        const auto copies = [&] {
            return QDir(folder).entryList({QStringLiteral("*.copy")}, QDir::Files).size();
        };
        QVERIFY(window.documents().open_file(path));
        ui::CodeEditor *file_editor = window.documents().current_editor();
        file_editor->insert_at_caret("b = 2;\n");
        window.documents().new_document();
        window.documents().current_editor()->insert_at_caret("untitled");
        QTRY_COMPARE(copies(), 2);

        // Saved: its copy goes, the file holds what was typed.
        window.documents().show(window.documents().all().front());
        QVERIFY(window.window.editor_shell()->files()->save());
        QTRY_COMPARE(copies(), 1);
        QCOMPARE(bytes_of(path), QByteArray("b = 2;\na = 1;\n"));
        // Typed again, then closed without saving.
        file_editor->insert_at_caret("c = 3;\n");
        QTRY_COMPARE(copies(), 2);
        window.prompts->choice_answers.push_back(QStringLiteral("Don't Save"));
        window.documents().close_current();
        QTRY_COMPARE(copies(), 1);
        QCOMPARE(bytes_of(path), QByteArray("b = 2;\na = 1;\n"));

        recovery.finish();
        recovery.store().finish_writes();
        QCOMPARE(copies(), 0);
    }

    // A run that ends without exiting leaves its copies; the next start asks once; Later keeps
    // them for the start after, and Restore gives documents with unsaved changes, attached to their
    // files with their format, the files untouched. A file changed since is named so in the
    // question.
    void a_run_that_did_not_exit_is_offered_back()
    {
        const QString folder = dir_.filePath(QStringLiteral("recovery-offer"));
        const QByteArray windows = "a = \"\xe9\";\r\nb = 2;\r\n";
        const QString kept = file("kept.gml", windows), changed = file("changed.gml", "c = 1;\n");
        {
            Window crashed;
            crashed.window.show();
            auto *recovery = new ui::DocumentRecovery(&crashed.window, crashed.documents(),
                                                      *crashed.prompts, folder, 20);
            QVERIFY(recovery->start(nullptr));
            for (const QString &path : {kept, changed}) {
                QVERIFY(crashed.documents().open_file(path));
                crashed.documents().current_editor()->insert_at_caret("// typed\n");
            }
            crashed.documents().new_document();
            crashed.documents().current_editor()->insert_at_caret("untitled");
            QTRY_COMPARE(QDir(folder).entryList({QStringLiteral("*.copy")}).size(), 3);
            recovery->store().finish_writes();
            // Gone without finish(): what a kill leaves, its lock released as the process's
            // end would.
            delete recovery;
            write_file(changed, "c = 1; // from another program\n");
        }

        Window next;
        next.window.show();
        {
            // Later: nothing opens, and the copies wait for the next start.
            ui::DocumentRecovery later(&next.window, next.documents(), *next.prompts, folder, 20);
            QVERIFY(later.start(nullptr));
            next.prompts->choice_answers.push_back(QStringLiteral("Later"));
            QCOMPARE(later.offer_left_overs(), 3);
            QCOMPARE(next.tab_texts(), QStringList({"Untitled"}));
            QCOMPARE(QDir(folder).entryList({QStringLiteral("*.copy")}).size(), 3);
            next.prompts->shown.clear();
        }
        ui::DocumentRecovery recovery(&next.window, next.documents(), *next.prompts, folder, 20);
        QVERIFY(recovery.start(nullptr));
        QCOMPARE(recovery.offer_left_overs(), 3);
        QCOMPARE(next.prompts->count(QStringLiteral("choose")), 1);
        const test::FakePrompts::Shown &question = next.prompts->shown.back();
        QCOMPARE(question.choices, QStringList({"Restore", "Discard", "Later"}));
        QCOMPARE(question.default_choice, QStringLiteral("Restore"));
        const QStringList described = question.details.split(u'\n');
        QVERIFY2(described.filter(u"changed.gml").join(u"").contains(u"changed on disk"),
                 qPrintable(question.details));
        QVERIFY2(!described.filter(u"kept.gml").join(u"").contains(u"changed on disk"),
                 qPrintable(question.details));

        QCOMPARE(next.tab_texts(), QStringList({"kept.gml*", "changed.gml*", "Untitled*"}));
        const QByteArray texts[] = {"// typed\r\na = \"\xc3\xa9\";\r\nb = 2;\r\n",
                                    "// typed\nc = 1;\n", "untitled"};
        for (int i = 0; i < 3; ++i) {
            const ui::Document *document = next.documents().all().at(i);
            QCOMPARE(QByteArray(document->editor()->text_bytes().data(),
                                qsizetype(document->editor()->text_bytes().size())),
                     texts[i]);
            QVERIFY(document->files()->has_unsaved_changes());
        }
        const ui::FileCommands *kept_files = next.documents().all().at(0)->files();
        QCOMPARE(kept_files->document_path(), QFileInfo(kept).absoluteFilePath());
        QCOMPARE(kept_files->format().encoding, text::TextEncoding::Windows1252);
        QCOMPARE(kept_files->format().line_ending, text::LineEnding::CrLf);
        QCOMPARE(bytes_of(kept), windows);
        // A save over the other program's change asks first.
        next.documents().show(next.documents().all().at(1));
        next.prompts->choice_answers.push_back(QStringLiteral("Cancel"));
        QVERIFY(!next.window.editor_shell()->files()->save());
        QCOMPARE(bytes_of(changed), QByteArray("c = 1; // from another program\n"));
        // The restored documents own the copies now: nothing is offered twice.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.copy")}).size(), 3);
        ui::DocumentRecovery another(&next.window, next.documents(), *next.prompts, folder, 20);
        QVERIFY(another.start(nullptr));
        QCOMPARE(another.offer_left_overs(), 0);
    }
};

QTEST_MAIN(KeptDocumentsTest)
#include "kept_documents_test.moc"
