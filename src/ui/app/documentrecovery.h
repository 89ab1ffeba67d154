#pragma once
// The window's documents and their recovery copies (files/recoverystore.h): every document with
// unsaved changes has its text copied within two seconds of a change, and at most once in two
// seconds; a save, or a close without saving, takes its copy away, and so does a normal exit.
// At start the copies a run left behind when it did not exit normally are offered back.

#include "ui/files/recoverystore.h"
#include "ui/files/recoverytimer.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <map>

class QWidget;

namespace tessavo::ui {

class CodeEditor;
class Document;
class Documents;
class Prompts;

class DocumentRecovery : public QObject
{
    Q_OBJECT
public:
    DocumentRecovery(QWidget *window, Documents &documents, Prompts &prompts,
                     QString folder = RecoveryStore::default_folder(), qint64 interval_ms = 2000);

    // Starts taking copies. False, with the reason, when the folder cannot be made or locked:
    // the documents then go without copies.
    bool start(QString *error);
    bool started() const { return started_; }
    RecoveryStore &store() { return store_; }

    // What to do with the copies left behind.
    enum class Answer
    {
        Restore,
        Discard,
        Later
    };
    // Asks once about every copy left by a run that did not exit normally, and does what the
    // user answered: Restore opens each as a document with unsaved changes, Discard removes them,
    // Later leaves them for the next start. Returns how many copies were offered.
    int offer_left_overs();
    // The question's text for `copies`, one line each.
    static QString describe(const std::vector<LeftOver> &copies);

    // The editor's text, copied into `buffer` (reused when nothing else holds it) and shared
    // with the result: what is taken on the GUI thread for a copy.
    static QByteArray copy_text(const CodeEditor &editor, QByteArray &buffer);
    // Whether copy_text() can copy `size` bytes into `buffer` without new memory.
    static bool buffer_fits(const QByteArray &buffer, qsizetype size);
    // An empty buffer with room for `size` bytes and more, its pages touched: made on a worker
    // for a large document.
    static QByteArray prepared_buffer(qsizetype size);
    // From this size a copy's memory is made ready on a worker.
    static constexpr qsizetype large_copy_bytes = qsizetype(4) << 20;

    // A normal exit: no document's text needs keeping any more.
    void finish();

signals:
    // A copy could not be written.
    void note(const QString &text);

private:
    void follow(Document *document);
    void changed(Document *document);
    void copy(DocumentId id);
    void prepare(DocumentId id, qsizetype size);
    Document *restore(const LeftOver &copy);

    QWidget *window_;
    Documents &documents_;
    Prompts &prompts_;
    RecoveryStore store_;
    RecoveryTimer timer_;
    bool started_ = false;
    DocumentId next_id_ = 1;
    QHash<Document *, DocumentId> ids_;
    std::map<DocumentId, Document *> documents_by_id_;
    // Documents that have a copy, or one on its way.
    QHash<DocumentId, bool> copied_;
    // Each copied document's last copy, written over by the next one.
    std::map<DocumentId, QByteArray> buffers_;
    QSet<DocumentId> preparing_;
    bool restoring_ = false;
    QString last_error_;
    // Last, so that it is waited for first.
    QThreadPool preparing_pool_;
};

} // namespace tessavo::ui
