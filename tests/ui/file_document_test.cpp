// Document files through the File commands: opening and saving give back the same bytes, and
// every file that cannot be read or written ends in a message, with the editor's text kept and
// the old file intact.

#include "editor_fixture.h"
#include "ui/documentfile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessavo;
using test::ShellWindow;

Q_DECLARE_METATYPE(std::string)

namespace {

QByteArray bytes_of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A device that hands out `good` bytes and then fails, as a disk with a bad sector would.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(QByteArray good) : good_(std::move(good)) {}
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (pos() >= good_.size()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min(max, good_.size() - pos());
        std::memcpy(data, good_.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray good_;
};

// Saves the editor's text to `path` with Save As.
bool save_as(ShellWindow &window, const QString &path)
{
    window.prompts->save_answers.push_back(path);
    return window.shell->files()->save_as();
}

} // namespace

class FileDocumentTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void open_then_save_gives_back_the_same_bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("CR LF") << QByteArray("if (a)\r\n{\r\n    b = 1;\r\n}\r\n")
                               << std::string("if (a)\n{\n    b = 1;\n}\n");
        QTest::newRow("lone CR") << QByteArray("a = 1;\rb = 2;\r")
                                 << std::string("a = 1;\nb = 2;\n");
        QTest::newRow("Windows-1252") << QByteArray("s = 'caf\xE9 \x80';\r\n")
                                      << std::string("s = 'caf\xC3\xA9 \xE2\x82\xAC';\n");
        QTest::newRow("empty") << QByteArray() << std::string();
        QTest::newRow("NUL bytes") << QByteArray("a\0\0b\n\0", 6) << std::string("a\0\0b\n\0", 6);
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFx = \"\xC3\xA9\";") << std::string("x = \"\xC3\xA9\";");
        // Pieces of a megabyte: a CR LF pair and a character cut by the piece boundary.
        QByteArray large = QByteArray(1024 * 1024 - 1, 'a') + "\r\n" + "\xC3\xA9" +
                           QByteArray(1024 * 1024 - 2, 'b') + "\xE2\x82\xAC\r\n";
        std::string large_shown = std::string(1024 * 1024 - 1, 'a') + "\n\xC3\xA9" +
                                  std::string(1024 * 1024 - 2, 'b') + "\xE2\x82\xAC\n";
        QTest::newRow("pieces cut inside CR LF and a character") << large << large_shown;
    }
    void open_then_save_gives_back_the_same_bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::string, shown);
        const QString file = path("round.gml");
        write_file(file, bytes);
        ShellWindow window;
        QVERIFY(window.shell->open_file(file));
        QVERIFY2(window.prompts->shown.empty(), "opening a readable file asks nothing");
        QVERIFY2(test::text_of(*window.editor) == shown, "the editor shows the decoded text");
        QVERIFY2(test::text_of(*window.editor).find("\xEF\xBF\xBD") == std::string::npos,
                 "nothing is replaced by U+FFFD");
        write_file(file, "overwritten");
        QVERIFY(window.shell->files()->save());
        QCOMPARE(bytes_of(file), bytes);
    }

    void unreadable_files_give_a_message_and_keep_the_text_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a folder") << dir_.path();
        QTest::newRow("a file gone before it was read") << path("gone.gml");
        QTest::newRow("a folder that does not exist") << QStringLiteral("/nonexistent/x.gml");
        QTest::newRow("a device") << QStringLiteral("/dev/zero");
        const QString fifo = path("pipe");
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QTest::newRow("a pipe, which would never end") << fifo;
        // Opens, then fails on the first read.
        QTest::newRow("a read error") << QStringLiteral("/proc/self/mem");
        const QString huge = path("huge.gml");
        {
            QFile file(huge);
            file.open(QIODevice::WriteOnly);
            file.resize(ui::max_document_bytes + 1); // sparse: costs no disk
        }
        QTest::newRow("a file too big to hold") << huge;
    }
    void unreadable_files_give_a_message_and_keep_the_text()
    {
        QFETCH(QString, file);
        ShellWindow window;
        const QString kept_file = path("kept.gml");
        write_file(kept_file, "keep me\n");
        QVERIFY(window.shell->open_file(kept_file));
        window.prompts->confirm_answers.push_back(true); // "Are You Sure?" before replacing

        QVERIFY(!window.shell->open_file(file));
        QCOMPARE(window.prompts->count(QStringLiteral("warn")), 1);
        const auto &message = window.prompts->shown.back();
        QCOMPARE(message.text, QStringLiteral("Cannt't Read File!"));
        QCOMPARE(message.caption, QStringLiteral("Error"));
        QVERIFY2(message.owned, "the read error is owned by the main window");
        QVERIFY2(!message.details.isEmpty(), "the message says why");
        QCOMPARE(test::text_of(*window.editor), std::string("keep me\n"));
        QCOMPARE(window.shell->files()->document_path(), kept_file);
        QCOMPARE(window.shell->files()->file_name(), file);
    }

    // The read fails after the first piece: the half-read file never shows.
    void a_read_error_midway_keeps_the_text()
    {
        ui::CodeEditor editor;
        test::set_text(editor, "keep me");
        FailingDevice device(QByteArray(3 << 20, 'x'));
        device.open(QIODevice::ReadOnly);
        const ui::FileResult result = ui::read_document(editor, device, 4 << 20);
        QVERIFY(!result.ok);
        QCOMPARE(result.reason, QStringLiteral("Input/output error"));
        QCOMPARE(test::text_of(editor), std::string("keep me"));
    }

    void save_writes_to_the_current_file_or_asks_for_one()
    {
        ShellWindow window;
        window.editor->insert_at_caret("a = 1;\n");
        // No file yet: Save is Save As, starting from the last Open dialog's name.
        QVERIFY(!window.shell->files()->save());
        QCOMPARE(window.prompts->dialog_initial_names, QStringList{QString()});
        const QString file = path("new.gml");
        window.prompts->save_answers.push_back(file);
        QVERIFY(window.shell->files()->save());
        QCOMPARE(bytes_of(file), QByteArray("a = 1;\n"));
        window.editor->insert_at_caret("b");
        QVERIFY(window.shell->files()->save());
        QCOMPARE(bytes_of(file), QByteArray("a = 1;\nb"));
        QCOMPARE(window.prompts->dialog_initial_names.size(), 2);

        // After New the document has no file: Save must not overwrite the old one.
        window.shell->file_command(0);
        window.editor->insert_at_caret("other");
        QVERIFY(!window.shell->files()->save());
        QCOMPARE(bytes_of(file), QByteArray("a = 1;\nb"));
    }

    void failed_saves_give_a_message_and_keep_text_and_file_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << dir_.path() << QStringLiteral("folder");
        QTest::newRow("a folder that cannot hold files")
            << QStringLiteral("/proc/nonexistent/x.gml") << QString();
        QTest::newRow("a full disk")
            << QStringLiteral("/dev/full") << QStringLiteral("No space left on device");
    }
    void failed_saves_give_a_message_and_keep_text_and_file()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        ShellWindow window;
        window.editor->insert_at_caret(std::string(100000, 'x'));
        QVERIFY(!save_as(window, target));
        QCOMPARE(window.prompts->count(QStringLiteral("warn")), 1);
        const auto &message = window.prompts->shown.back();
        QCOMPARE(message.caption, QStringLiteral("Error"));
        QVERIFY2(message.details.contains(reason), qPrintable(message.details));
        QCOMPARE(window.editor->length_bytes(), 100000L);
        QVERIFY2(window.shell->files()->document_path().isEmpty(),
                 "a file that was not written does not become the document's file");
    }

    // A write that fails halfway (the file size limit stands in for a full disk) leaves the old
    // file as it was, and no temporary file behind.
    void a_write_failing_halfway_leaves_the_old_file()
    {
        const QString file = path("old.gml");
        write_file(file, "old content\n");
        ShellWindow window;
        window.editor->insert_at_caret(std::string(256 * 1024, 'y'));

        struct rlimit saved;
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        struct rlimit limited = saved;
        limited.rlim_cur = 16 * 1024;
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const bool saved_ok = save_as(window, file);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);

        QVERIFY(!saved_ok);
        QCOMPARE(bytes_of(file), QByteArray("old content\n"));
        QCOMPARE(window.editor->length_bytes(), 256L * 1024);
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("old.gml*")}, QDir::Files),
                 QStringList{QStringLiteral("old.gml")});
    }

    // A Windows-1252 file keeps its encoding, unless a character it cannot hold was typed; then
    // the user chooses UTF-8 or not saving.
    void a_character_windows1252_lacks_asks_before_saving_as_utf8()
    {
        const QString file = path("latin.gml");
        write_file(file, "caf\xE9\n");
        ShellWindow window;
        QVERIFY(window.shell->open_file(file));
        window.editor->insert_at_caret("\xC5\x82"); // ł
        window.prompts->confirm_answers.push_back(false);
        QVERIFY(!window.shell->files()->save());
        QCOMPARE(bytes_of(file), QByteArray("caf\xE9\n"));
        window.prompts->confirm_answers.push_back(true);
        QVERIFY(window.shell->files()->save());
        QCOMPARE(bytes_of(file), QByteArray("\xC5\x82"
                                            "caf\xC3\xA9\n"));
        QVERIFY(window.shell->files()->format().encoding == ui::TextEncoding::Utf8);
    }

    // The Open and Save dialogs: the filters, the GML one chosen, "gml" added to a bare name to
    // save, an existing file for Open and a question before overwriting for Save; a folder to
    // start in.
    void file_dialogs_offer_the_document_filters()
    {
        for (bool open : {true, false}) {
            std::unique_ptr<QFileDialog> dialog(ui::make_file_dialog(nullptr, dir_.path(), open));
            QCOMPARE(dialog->nameFilters(),
                     (QStringList{QStringLiteral("Text File(*.txt)"),
                                  QStringLiteral("GML File(*.gml)"), QStringLiteral("All Files")}));
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("GML File(*.gml)"));
            QCOMPARE(dialog->directory().absolutePath(), QDir(dir_.path()).absolutePath());
            // Open adds nothing to a typed name, so a file without a dot can be opened.
            QCOMPARE(dialog->defaultSuffix(), open ? QString() : QStringLiteral("gml"));
            QCOMPARE(dialog->acceptMode(),
                     open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            QCOMPARE(dialog->fileMode(), open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        }
    }
};

QTEST_MAIN(FileDocumentTest)
#include "file_document_test.moc"
