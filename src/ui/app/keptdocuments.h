#pragma once
// What outlasts one run of the window: the session (session.h), which reopens the files that were
// open, and the recovery copies of unsaved text (documentrecovery.h). Also the File menu's switch
// "Reopen Files at Start". Only the program's own window keeps them (keep()): a window made by a
// test starts empty, as it always has.

#include "ui/app/session.h"
#include "ui/files/recoverystore.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;

namespace tessavo::ui {

class Commands;
class DocumentRecovery;
class Documents;
class Prompts;

class KeptDocuments : public QObject
{
    Q_OBJECT
public:
    // Registers "file.reopen_at_start" in `commands`; before the menus are built.
    KeptDocuments(QMainWindow *window, Documents &documents, Commands &commands, Prompts &prompts);

    // The window keeps its session between runs, and copies of unsaved text in
    // `recovery_folder`.
    void keep(const QString &recovery_folder = RecoveryStore::default_folder());
    // Once the window is on the screen: starts the copies and offers back those a run left
    // behind, reopens the session's files when the switch is on, and then opens `paths` beside
    // them (the command line), the last of them current.
    void start(const QStringList &paths = {});
    // The window closes normally, its unsaved documents answered for: the session is kept, and
    // no copy is needed any more.
    void closing();

    // What the window holds now, as the next start would reopen it.
    Session session() const;
    // Opens the session's files beside the documents open now; a file that is gone or cannot be
    // read is skipped with a note on the status line. The session's current file ends current.
    void reopen(const Session &session);
    // The entry kept beside the files; the caller's to set (an open project). After keep() it
    // holds what the last run kept, whether or not the files are reopened.
    const QString &project() const { return project_; }
    void set_project(const QString &path) { project_ = path; }
    // How start() opens the command line's paths and the session's project (a project's file
    // goes to the Project panel); by default every path opens as a document.
    void set_opener(std::function<bool(const QString &)> open) { open_ = std::move(open); }

    bool reopens_at_start() const;
    // Null before keep().
    DocumentRecovery *recovery() const { return recovery_; }

private:
    QMainWindow *window_;
    Documents &documents_;
    Prompts &prompts_;
    QAction *reopen_;
    DocumentRecovery *recovery_ = nullptr;
    QString project_;
    std::function<bool(const QString &)> open_;
    bool keeping_ = false;
};

} // namespace tessavo::ui
