#pragma once
// The documents the window had open when it last closed, kept with the settings
// (common/settings.h) so that the next start opens them again: each file with its caret line and
// first visible line, which of them was current, and beside them any entry a caller keeps with
// the session (the open project's path).

#include <QList>
#include <QString>

class QSettings;

namespace tessavo::ui {

class Session
{
public:
    struct File
    {
        QString path;       // absolute
        int caret_line = 0; // counted from 0
        int first_visible_line = 0;
        bool operator==(const File &) const = default;
    };

    QList<File> files;
    // Index in `files` of the current document, or -1 when it was none of them (an untitled one).
    int current = -1;
    // A path a caller keeps with the session; empty when none.
    QString project;

    bool operator==(const Session &) const = default;

    // The session kept in `store`. Entries that cannot be read (not absolute, a line out of
    // range) are left out, and an index out of range is -1: a damaged file never stops a start.
    static Session read(const QSettings &store);
    // Keeps this session in `store`, in place of the one there; writes nothing when the store
    // already holds it.
    void write(QSettings &store) const;

    // The File menu's switch: whether a start opens the kept files (on unless turned off).
    static bool reopen_at_start(const QSettings &store);
    static void set_reopen_at_start(QSettings &store, bool on);
};

} // namespace tessavo::ui
