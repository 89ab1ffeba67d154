// The document's file changed by another program while it is open: the document follows the
// file when nothing here would be lost, asks when something would, marks a file that is gone,
// and never writes over another program's change unasked. The bytes on disk are checked each
// time: no case may lose either side's text.

#include "editor_fixture.h"
#include "modal.h"
#include "ui/files/diskwatch.h"

#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <utime.h>

using namespace tessavo;
using test::bytes_of;
using test::ShellWindow;
using test::write_file;

namespace {

// The time moves on, the bytes stay: what `touch` does.
void touch(const QString &path)
{
    QVERIFY(::utime(QFile::encodeName(path).constData(), nullptr) == 0);
}

// Long enough for the watch to have looked (it lets changes settle first).
void let_the_watch_look()
{
    QTest::qWait(150);
}

QString status_of(const ShellWindow &window)
{
    return const_cast<ShellWindow &>(window).statusBar()->currentMessage();
}

} // namespace

class FileWatchTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

    // A window with `path_` open, holding `bytes`.
    void open(ShellWindow &window, const QByteArray &bytes)
    {
        write_file(path_, bytes);
        QVERIFY(window.shell->open_file(path_));
        window.shell->files()->disk_watch()->set_delay(10);
        QCOMPARE(QByteArray::fromStdString(test::text_of(*window.editor)), bytes);
    }

private slots:
    void initTestCase()
    {
        // Opening a file puts it on the recent list: never the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath("config"));
    }
    void init() { path_ = dir_.filePath(QStringLiteral("player.gml")); }
    void cleanup() { QFile::remove(path_); }

    // Nothing unsaved: the document becomes the file's new text, with the caret on its line and
    // the same lines in view. A touch or our own save changes nothing and asks nothing.
    void a_change_without_edits_reloads()
    {
        ShellWindow window;
        window.show();
        QByteArray text;
        for (int i = 0; i < 200; ++i)
            text += "line_" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
        open(window, text);
        window.editor->go_to(120, 3);
        window.editor->setFirstVisibleLine(100);
        QSignalSpy replaced(window.editor, &ui::CodeEditor::document_replaced);

        touch(path_);
        let_the_watch_look();
        QCOMPARE(replaced.count(), 0);

        const QByteArray changed = "// header\n" + text;
        write_file(path_, changed);
        QTRY_COMPARE(QByteArray::fromStdString(test::text_of(*window.editor)), changed);
        QCOMPARE(window.prompts->count(QStringLiteral("choose")), 0);
        QCOMPARE(window.editor->caret_line(), 119L);
        QCOMPARE(window.editor->firstVisibleLine(), 100);
        QVERIFY2(status_of(window).contains(QStringLiteral("reloaded")),
                 qPrintable(status_of(window)));
        QVERIFY(!window.shell->files()->has_unsaved_changes());
        QCOMPARE(bytes_of(path_), changed);

        // Our own save replaces the file by a rename: its events ask nothing either.
        window.editor->insert_at_caret("x");
        QVERIFY(window.shell->files()->save());
        replaced.clear();
        let_the_watch_look();
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(window.prompts->count(QStringLiteral("choose")), 0);
        QCOMPARE(bytes_of(path_), QByteArray::fromStdString(test::text_of(*window.editor)));
    }

    // While a dialog is open (an action's, which edits the text at a place found before it
    // opened) the document stays as it is; the change lands once the dialog has closed.
    void a_change_waits_for_an_open_dialog()
    {
        ShellWindow window;
        window.show();
        open(window, "x = 1;\n");
        QByteArray while_open;
        test::when_modal([&](QWidget *dialog) {
            write_file(path_, "x = 2;\n");
            let_the_watch_look();
            while_open = QByteArray::fromStdString(test::text_of(*window.editor));
            static_cast<QDialog *>(dialog)->reject();
        });
        QDialog dialog(&window);
        dialog.exec();
        QCOMPARE(while_open, QByteArray("x = 1;\n"));
        QTRY_COMPARE(QByteArray::fromStdString(test::text_of(*window.editor)),
                     QByteArray("x = 2;\n"));
    }

    // Unsaved edits: the user chooses; Keep (Enter) keeps both versions where they were.
    void a_change_with_edits_asks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("Enter keeps my version") << QString() << false;
        QTest::newRow("Reload") << QStringLiteral("Reload (lose my changes)") << true;
    }
    void a_change_with_edits_asks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, reloaded);
        ShellWindow window;
        open(window, "mine = 1;\n");
        window.editor->insert_at_caret("edited_");
        window.prompts->choice_answers.push_back(answer);
        write_file(path_, "theirs = 2;\n");
        QTRY_COMPARE(window.prompts->count(QStringLiteral("choose")), 1);
        const auto &question = window.prompts->shown.back();
        QCOMPARE(question.text, QStringLiteral("player.gml has changed on disk."));
        QCOMPARE(question.choices, (QStringList{"Reload (lose my changes)", "Keep my version"}));
        QCOMPARE(question.default_choice, QStringLiteral("Keep my version"));
        QCOMPARE(test::text_of(*window.editor),
                 std::string(reloaded ? "theirs = 2;\n" : "edited_mine = 1;\n"));
        QCOMPARE(window.shell->files()->has_unsaved_changes(), !reloaded);
        QCOMPARE(bytes_of(path_), QByteArray("theirs = 2;\n"));
        // One change, one question.
        let_the_watch_look();
        QCOMPARE(window.prompts->count(QStringLiteral("choose")), 1);
    }

    // Deleted or renamed away: the text stays, marked unsaved, and the title and the status line
    // say the file is gone; Save writes it again.
    void a_deleted_file_is_marked()
    {
        ShellWindow window;
        open(window, "kept = 1;\n");
        QCOMPARE(window.windowTitle(), QStringLiteral("player.gml - Tessavo"));
        QVERIFY(QFile::rename(path_, dir_.filePath(QStringLiteral("moved.gml"))));
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("player.gml* (not on disk) - Tessavo"));
        QVERIFY(window.shell->files()->has_unsaved_changes());
        QVERIFY2(status_of(window).contains(QStringLiteral("deleted or moved away")),
                 qPrintable(status_of(window)));
        QCOMPARE(test::text_of(*window.editor), std::string("kept = 1;\n"));
        QVERIFY(!QFile::exists(path_));

        // Closing would lose the only copy: the question comes, and says so.
        window.prompts->choice_answers.push_back(QStringLiteral("Cancel"));
        QVERIFY(!window.close());
        QVERIFY2(window.prompts->shown.back().details.contains(QStringLiteral("no longer on disk")),
                 qPrintable(window.prompts->shown.back().details));

        QVERIFY(window.shell->files()->save());
        QCOMPARE(bytes_of(path_), QByteArray("kept = 1;\n"));
        QCOMPARE(window.windowTitle(), QStringLiteral("player.gml - Tessavo"));
        QVERIFY(!window.shell->files()->has_unsaved_changes());
        QCOMPARE(bytes_of(dir_.filePath(QStringLiteral("moved.gml"))), QByteArray("kept = 1;\n"));
    }

    // Gone, then back with other bytes, and this version kept: the title no longer says the
    // file is gone.
    void a_file_back_with_other_bytes_is_there_again()
    {
        ShellWindow window;
        open(window, "mine = 1;\n");
        window.editor->insert_at_caret("edited_");
        QVERIFY(QFile::remove(path_));
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("player.gml* (not on disk) - Tessavo"));
        window.prompts->choice_answers.push_back(QString()); // Enter: keep my version
        write_file(path_, "theirs = 2;\n");
        QTRY_COMPARE(window.prompts->count(QStringLiteral("choose")), 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("player.gml* - Tessavo"));
        QCOMPARE(test::text_of(*window.editor), std::string("edited_mine = 1;\n"));
    }

    // Saving over another program's change asks first, Cancel by default; a touch does not count
    // as a change.
    void saving_over_a_change_asks()
    {
        ShellWindow window;
        open(window, "mine = 1;\n");
        window.editor->insert_at_caret("edited_");
        touch(path_);
        QVERIFY(window.shell->files()->save());
        QCOMPARE(window.prompts->count(QStringLiteral("choose")), 0);
        QCOMPARE(bytes_of(path_), QByteArray("edited_mine = 1;\n"));

        // Before the watch has even looked.
        window.shell->files()->disk_watch()->set_delay(60000);
        window.editor->insert_at_caret("again_");
        write_file(path_, "theirs = 2;\n");
        window.prompts->choice_answers.push_back(QString()); // Enter
        QVERIFY(!window.shell->files()->save());
        const auto &question = window.prompts->shown.back();
        QCOMPARE(question.text,
                 QStringLiteral("player.gml has changed on disk since it was opened or saved."));
        QCOMPARE(question.default_choice, QStringLiteral("Cancel"));
        QCOMPARE(bytes_of(path_), QByteArray("theirs = 2;\n"));
        QVERIFY(window.shell->files()->has_unsaved_changes());

        window.prompts->choice_answers.push_back(QStringLiteral("Save Over It"));
        QVERIFY(window.shell->files()->save());
        QCOMPARE(bytes_of(path_), QByteArray("edited_again_mine = 1;\n"));
        // Once written, the file is ours again: the next save asks nothing.
        window.editor->insert_at_caret("more_");
        QVERIFY(window.shell->files()->save());
        QCOMPARE(window.prompts->count(QStringLiteral("choose")), 2);
        QCOMPARE(bytes_of(path_), QByteArray("edited_again_more_mine = 1;\n"));
    }
};

QTEST_MAIN(FileWatchTest)
#include "file_watch_test.moc"
