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

namespace tessavo::ui {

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
    if (document->files()->has_unsaved_changes()) {
        timer_.changed(id);
        copied_.insert(id, true);
    } else if (copied_.remove(id)) {
        // Saved, or undone back to what the file holds.
        timer_.forget(id);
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
    // The one copy of the text made here, a plain copy of its bytes; the worker writes it.
    const std::string_view text = document->editor()->text_bytes();
    RecoverySnapshot snapshot;
    snapshot.text = QByteArray(text.data(), qsizetype(text.size()));
    snapshot.path = files->document_path();
    snapshot.title = document->tab_text();
    if (snapshot.title.endsWith(QLatin1Char('*')))
        snapshot.title.chop(1);
    snapshot.format = files->format();
    snapshot.stamp = files->disk_watch()->known();
    store_.save(id, std::move(snapshot));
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
    started_ = false;
}

} // namespace tessavo::ui
