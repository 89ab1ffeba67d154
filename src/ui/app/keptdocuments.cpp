#include "keptdocuments.h"

#include "ui/app/documentrecovery.h"
#include "ui/app/documents.h"
#include "ui/common/commands.h"
#include "ui/common/settings.h"
#include "ui/editor/codeeditor.h"
#include "ui/files/documentfile.h"
#include "ui/files/filecommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

#include <memory>

namespace tessavo::ui {

namespace {

constexpr int note_ms = 15000;

} // namespace

KeptDocuments::KeptDocuments(QMainWindow *window, Documents &documents, Commands &commands,
                             Prompts &prompts)
    : QObject(window), window_(window), documents_(documents), prompts_(prompts),
      reopen_(commands.add(QStringLiteral("file.reopen_at_start"), tr("Reopen Files at Start")))
{
    reopen_->setCheckable(true);
    reopen_->setChecked(true);
    // Kept at once, as the other switches that a second window should find are.
    connect(reopen_, &QAction::toggled, this, [this](bool on) {
        if (keeping_)
            Session::set_reopen_at_start(*settings::open_store(), on);
    });
}

void KeptDocuments::keep(const QString &recovery_folder)
{
    if (keeping_)
        return;
    {
        const std::unique_ptr<QSettings> store = settings::open_store();
        const QSignalBlocker quiet(reopen_);
        reopen_->setChecked(Session::reopen_at_start(*store));
        // Kept whether or not the files are reopened, so that a run never loses it.
        project_ = Session::read(*store).project;
    }
    keeping_ = true;
    recovery_ = new DocumentRecovery(window_, documents_, prompts_, recovery_folder);
    connect(recovery_, &DocumentRecovery::note, this,
            [this](const QString &text) { window_->statusBar()->showMessage(text, note_ms); });
}

bool KeptDocuments::reopens_at_start() const
{
    return reopen_->isChecked();
}

void KeptDocuments::start(const QStringList &paths)
{
    if (recovery_) {
        QString error;
        if (recovery_->start(&error))
            recovery_->offer_left_overs();
        else
            window_->statusBar()->showMessage(error, note_ms);
    }
    const auto open = [this](const QString &path) {
        return open_ ? open_(path) : documents_.open_file(path);
    };
    if (keeping_ && reopens_at_start()) {
        reopen(Session::read(*settings::open_store()));
        // A project that is gone is let go quietly, as a file of the session would be.
        if (!project_.isEmpty() && QFileInfo::exists(project_))
            open(project_);
    }
    for (const QString &path : paths)
        open(path);
}

Session KeptDocuments::session() const
{
    Session session;
    session.project = project_;
    const Document *current = documents_.current();
    // In the order the tabs stand, which the user may have changed.
    QTabWidget *tabs = documents_.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        for (const Document *document : documents_.all()) {
            if (document->page() != tabs->widget(i) || document->files()->document_path().isEmpty())
                continue;
            if (document == current)
                session.current = int(session.files.size());
            const CodeEditor *editor = document->editor();
            session.files << Session::File{document->files()->document_path(),
                                           int(editor->caret_line()), editor->firstVisibleLine()};
        }
    }
    return session;
}

void KeptDocuments::reopen(const Session &session)
{
    QStringList skipped;
    Document *current = nullptr;
    for (int i = 0; i < session.files.size(); ++i) {
        const Session::File &file = session.files[i];
        // Gone, or unreadable now: a note rather than a question for each at start.
        if (!QFileInfo(file.path).isFile() || !unreadable_reason(file.path).isEmpty()) {
            skipped << QFileInfo(file.path).fileName();
            continue;
        }
        if (!documents_.open_file(file.path))
            continue;
        Document *document = documents_.current();
        CodeEditor *editor = document->editor();
        editor->go_to(file.caret_line + 1);
        editor->setFirstVisibleLine(file.first_visible_line);
        if (i == session.current)
            current = document;
    }
    if (current)
        documents_.show(current);
    if (!skipped.isEmpty())
        window_->statusBar()->showMessage(
            tr("Not reopened, no longer on disk or unreadable: %1").arg(skipped.join(u", ")),
            note_ms);
}

void KeptDocuments::closing()
{
    if (!keeping_)
        return;
    session().write(*settings::open_store());
    if (recovery_)
        recovery_->finish();
}

} // namespace tessavo::ui
