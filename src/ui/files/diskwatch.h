#pragma once

#include "ui/files/filestamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tessavo::ui {

// Watches the document's file for what other programs do to it. It keeps two stamps: what the
// file held when the document was read from it or written to it (`known`), and what it held
// when last looked at (`seen`), so that one change is reported once, and a touch that leaves
// the bytes as they were is reported never.
//
// A program that saves by writing a new file and renaming it over the old one replaces the file
// the system watches; so does this editor. The watch follows the name, not the file, and the
// folder is watched too, so a file that comes back under its name is noticed.
class DiskWatch : public QObject
{
    Q_OBJECT
public:
    explicit DiskWatch(QObject *parent = nullptr);

    // Starts watching `path`, which holds `stamp` (read or written just now). An empty path
    // stops watching.
    void watch(const QString &path, const FileStamp &stamp);
    // The same for a document that is not what the file holds: `known` is what it was based
    // on, `seen` what the file holds now, so that only a change from now on is reported.
    void watch(const QString &path, const FileStamp &known, const FileStamp &seen);
    const QString &path() const { return path_; }
    // What the file held when the document was last read from it or written to it.
    const FileStamp &known() const { return known_; }
    // Whether the file still holds what it held then (reading its bytes when its time moved).
    bool unchanged_since_known() const;
    // Milliseconds to let a burst of changes settle before looking (a program that writes a
    // file in pieces); tests shorten it.
    void set_delay(int ms) { settle_.setInterval(ms); }

signals:
    // The file now holds other bytes than the document was read from or written to.
    void changed();
    // The file is no longer there: deleted, or renamed away.
    void removed();
    // The file is there again and holds what the document was read from or written to.
    void restored();

private:
    void look(bool read_bytes);
    void arm();
    QFileSystemWatcher &watcher();

    QFileSystemWatcher *watcher_ = nullptr;
    QTimer settle_;
    QString path_;
    FileStamp known_;
    FileStamp seen_;
    bool file_event_ = false;
};

} // namespace tessavo::ui
