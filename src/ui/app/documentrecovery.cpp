#include "documentrecovery.h"

#include "ui/app/documents.h"
#include "ui/common/prompts.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/diskwatch.h"
#include "ui/files/filecommands.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace tessavo::ui {

namespace {

// A large copy's pages come as 2 MB pages where the system allows: a 50 MB text is then 25 page
// faults rather than 12,800, which on a virtual machine cost more than the copy itself.
void advise_huge_pages(char *data, qsizetype size)
{
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    if (size < qsizetype(4) << 20)
        return;
    const std::uintptr_t start = (std::uintptr_t(data) + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + std::uintptr_t(size)) & ~(huge - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

// Written over in place when no write holds it any more: its pages are the process's already,
// and the copy is one memcpy. The text is read in the two runs the editor keeps it in, so the
// copy moves nothing in the editor either.
QByteArray DocumentRecovery::copy_text(const CodeEditor &editor, QByteArray &buffer)
{
    const auto [before, after] = editor.text_pieces();
    const qsizetype size = qsizetype(before.size()) + qsizetype(after.size());
    if (!buffer_fits(buffer, size))
        buffer = prepared_buffer(size);
    buffer.resize(size);
    char *out = buffer.data();
    if (!before.empty())
        std::memcpy(out, before.data(), before.size());
    if (!after.empty())
        std::memcpy(out + before.size(), after.data(), after.size());
    return buffer;
}

bool DocumentRecovery::buffer_fits(const QByteArray &buffer, qsizetype size)
{
    return buffer.isDetached() && buffer.capacity() >= size;
}

QByteArray DocumentRecovery::prepared_buffer(qsizetype size)
{
    const qsizetype capacity = size + size / 8; // room to grow by typing
    QByteArray buffer;
    buffer.reserve(capacity);
    advise_huge_pages(buffer.data(), buffer.capacity());
    // Every page touched now, so that the copy into it faults none.
    buffer.resize(capacity);
    std::memset(buffer.data(), 0, std::size_t(capacity));
    buffer.resize(0);
    return buffer;
}

DocumentRecovery::DocumentRecovery(QWidget *window, Documents &documents, Prompts &prompts,
                                   QString folder, qint64 interval_ms)
    : QObject(window), window_(window), documents_(documents), prompts_(prompts),
      store_(std::move(folder)), timer_(interval_ms)
{
    connect(&timer_, &RecoveryTimer::due, this, &DocumentRecovery::copy);
    connect(&store_, &RecoveryStore::written, this, [this](DocumentId, const QString &error) {
        // One note for a folder that has gone bad, not one for every copy after it.
        if (!error.isEmpty() && error != last_error_)
            emit note(error);
        last_error_ = error;
    });
    for (Document *document : documents_.all())
        follow(document);
    connect(&documents_, &Documents::added, this, &DocumentRecovery::follow);
}

bool DocumentRecovery::start(QString *error)
{
    if (started_)
        return true;
    started_ = store_.start(error);
    if (!started_)
        return false;
    // Typed before the start (the window takes keys before its first paint).
    for (Document *document : documents_.all())
        changed(document);
    return true;
}

void DocumentRecovery::follow(Document *document)
{
    if (ids_.contains(document))
        return;
    const DocumentId id = next_id_++;
    ids_.insert(document, id);
    documents_by_id_[id] = document;
    const auto change = [this, document] { changed(document); };
    CodeEditor *editor = document->editor();
    connect(editor, &QsciScintilla::textChanged, this, change);
    connect(editor, &QsciScintilla::modificationChanged, this, change);
    connect(document->files(), &FileCommands::state_changed, this, change);
    // Closed, with or without saving: what it held is no longer wanted.
    connect(document, &QObject::destroyed, this, [this, document, id] {
        ids_.remove(document);
        documents_by_id_.erase(id);
        timer_.forget(id);
        buffers_.erase(id);
        if (copied_.remove(id) && started_)
            store_.remove(id);
    });
}

void DocumentRecovery::changed(Document *document)
{
    if (!started_ || restoring_)
        return;
    const DocumentId id = ids_.value(document);
    if (id == 0)
        return;
    // A document that saves itself (an object) is no text to restore as one.
    if (document->files()->has_unsaved_changes() && !document->files()->owner()) {
        timer_.changed(id);
        copied_.insert(id, true);
    } else if (copied_.remove(id)) {
        // Saved, or undone back to what the file holds.
        timer_.forget(id);
        buffers_.erase(id);
        store_.remove(id);
    }
}

void DocumentRecovery::copy(DocumentId id)
{
    const auto found = documents_by_id_.find(id);
    if (found == documents_by_id_.end())
        return;
    const Document *document = found->second;
    const FileCommands *files = document->files();
    if (!files->has_unsaved_changes())
        return;
    // A large document's first copy, or one whose last copy is still being written, needs new
    // memory, whose page faults alone stall typing for tens of milliseconds: it is made ready
    // on a worker, and the copy follows.
    QByteArray &buffer = buffers_[id];
    const qsizetype size = document->editor()->length_bytes();
    if (size >= large_copy_bytes && !buffer_fits(buffer, size)) {
        prepare(id, size);
        return;
    }
    // The one copy of the text made here, a plain copy of its bytes; the worker writes it.
    RecoverySnapshot snapshot;
    snapshot.text = copy_text(*document->editor(), buffers_[id]);
    snapshot.path = files->document_path();
    snapshot.title = document->tab_text();
    if (snapshot.title.endsWith(QLatin1Char('*')))
        snapshot.title.chop(1);
    snapshot.format = files->format();
    snapshot.stamp = files->disk_watch()->known();
    store_.save(id, std::move(snapshot));
}

void DocumentRecovery::prepare(DocumentId id, qsizetype size)
{
    if (preparing_.contains(id))
        return;
    preparing_.insert(id);
    // Its memory goes back once the write that holds it ends.
    buffers_.erase(id);
    // The pool is waited for before this object goes, so `this` outlives the task.
    preparing_pool_.start([this, id, size] {
        QByteArray ready = prepared_buffer(size);
        QMetaObject::invokeMethod(
            this,
            [this, id, ready] {
                preparing_.remove(id);
                if (!started_ || !copied_.contains(id))
                    return;
                buffers_[id] = ready;
                copy(id);
            },
            Qt::QueuedConnection);
    });
}

QString DocumentRecovery::describe(const std::vector<LeftOver> &copies)
{
    QStringList lines;
    for (const LeftOver &copy : copies) {
        const RecoverySnapshot &document = copy.document;
        const QString name = document.path.isEmpty()
                                 ? (document.title.isEmpty() ? tr("Untitled") : document.title)
                                 : QDir::toNativeSeparators(document.path);
        QString line =
            tr("%1, as it was at %2")
                .arg(name, QLocale().toString(copy.written.toLocalTime(), QLocale::ShortFormat));
        if (!document.path.isEmpty() && !QFileInfo::exists(document.path))
            line += tr(" (the file is no longer on disk)");
        else if (copy.file_changed)
            line += tr(" (the file has changed on disk since)");
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

int DocumentRecovery::offer_left_overs()
{
    if (!started_)
        return 0;
    const std::vector<LeftOver> copies = store_.left_over();
    if (copies.empty())
        return 0;
    const int answer = prompts_.choose(
        window_,
        copies.size() == 1
            ? tr("Tessavo did not close normally, and one document had unsaved text. Restore it?")
            : tr("Tessavo did not close normally, and %n documents had unsaved text. Restore "
                 "them?",
                 nullptr, int(copies.size())),
        tr("Restore Unsaved Text"),
        describe(copies) + QStringLiteral("\n\n") + tr("Later keeps the text for the next start."),
        {{tr("Restore"), QMessageBox::AcceptRole},
         {tr("Discard"), QMessageBox::DestructiveRole},
         {tr("Later"), QMessageBox::RejectRole}},
        int(Answer::Restore), int(Answer::Later));
    switch (Answer(answer)) {
    case Answer::Restore: {
        Document *first = nullptr;
        for (const LeftOver &copy : copies) {
            Document *restored = restore(copy);
            if (!first)
                first = restored;
        }
        if (first)
            documents_.show(first);
        break;
    }
    case Answer::Discard:
        for (const LeftOver &copy : copies)
            store_.discard(copy);
        break;
    case Answer::Later:
        break;
    }
    return int(copies.size());
}

Document *DocumentRecovery::restore(const LeftOver &copy)
{
    const RecoverySnapshot &saved = copy.document;
    documents_.new_document();
    Document *document = documents_.current();
    const DocumentId id = ids_.value(document);
    restoring_ = true;
    const bool taken =
        document->files()->take_recovered(saved.path, saved.format, saved.stamp, saved.text);
    restoring_ = false;
    if (!taken) {
        // Kept where it is, for another try at the next start.
        emit note(tr("The unsaved text of %1 did not fit in memory; it is kept for the next "
                     "start.")
                      .arg(saved.path.isEmpty() ? saved.title : saved.path));
        return nullptr;
    }
    copied_.insert(id, true);
    // The copy becomes this document's own; one that cannot be moved is written anew.
    if (!store_.adopt(copy, id))
        timer_.changed(id);
    return document;
}

void DocumentRecovery::finish()
{
    if (!started_)
        return;
    for (auto it = copied_.cbegin(); it != copied_.cend(); ++it) {
        timer_.forget(it.key());
        store_.remove(it.key());
    }
    copied_.clear();
    buffers_.clear();
    started_ = false;
}

} // namespace tessavo::ui
