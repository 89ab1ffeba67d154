#include "diskwatch.h"

#include <QApplication>
#include <QFileInfo>

namespace tessavo::ui {

namespace {

constexpr int settle_ms = 200;

} // namespace

DiskWatch::DiskWatch(QObject *parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settle_ms);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // Not while a dialog is open: an action's dialog edits the text at a place found before
        // it opened, and a question asked over another question answers neither. The change is
        // looked at once the dialog has closed (the timer keeps running under a modal loop).
        if (QApplication::activeModalWidget()) {
            settle_.start();
            return;
        }
        // An event on the file itself may come within the clock's tick of the last write: then
        // only the bytes tell. The folder's events are for others' files too, and need not.
        const bool read_bytes = file_event_;
        file_event_ = false;
        look(read_bytes);
    });
}

// Made with the first document that has a file, not with the window: it opens a watch of the
// system's own, which an untitled document never needs.
QFileSystemWatcher &DiskWatch::watcher()
{
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
            file_event_ = true;
            settle_.start();
        });
        // Something came or went in the folder: perhaps the file itself, under its name again.
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    }
    return *watcher_;
}

void DiskWatch::watch(const QString &path, const FileStamp &stamp)
{
    watch(path, stamp, stamp);
}

void DiskWatch::watch(const QString &path, const FileStamp &known, const FileStamp &seen)
{
    settle_.stop();
    file_event_ = false;
    if (watcher_ && !watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (watcher_ && !watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    path_ = path;
    known_ = known;
    seen_ = seen;
    if (path_.isEmpty())
        return;
    arm();
    // A change between the read and the start of the watch sent no event.
    settle_.start();
}

// The watch is on the file the name leads to now: after a replacement by rename the old one is
// gone, and the name must be watched again.
void DiskWatch::arm()
{
    const QFileInfo info(path_);
    const QString folder = info.absolutePath();
    QFileSystemWatcher &watch = watcher();
    if (!watch.directories().contains(folder))
        watch.addPath(folder);
    if (!info.exists())
        return;
    if (watch.files().contains(path_))
        watch.removePath(path_);
    watch.addPath(path_);
}

bool DiskWatch::unchanged_since_known() const
{
    return path_.isEmpty() || still_the_same(known_, path_);
}

void DiskWatch::look(bool read_bytes)
{
    if (path_.isEmpty())
        return;
    arm();
    FileStamp now;
    if (still_the_same(seen_, path_, &now, read_bytes)) {
        // A touch: the same bytes at a new time. Remember the time, so the next look is quick.
        if (!now.digest.isEmpty())
            seen_ = now;
        return;
    }
    if (!now.exists) {
        seen_ = now;
        emit removed();
        return;
    }
    if (now.digest.isEmpty())
        now = stamp_of(path_);
    seen_ = now;
    // Back as it was (put back by version control, or saved again with the same bytes).
    if (known_.exists && now.size == known_.size && !now.digest.isEmpty() &&
        now.digest == known_.digest) {
        emit restored();
        return;
    }
    emit changed();
}

} // namespace tessavo::ui
