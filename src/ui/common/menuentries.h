#pragma once
// Finding a place in a menu built elsewhere: parts of the window add their entries beside the
// entries they belong with, found by object name.

#include <QAction>
#include <QMenu>
#include <QString>

namespace tessavo::ui {

// The entry named `name` in `menu`, or null.
inline QAction *entry_named(const QMenu *menu, QLatin1String name)
{
    for (QAction *entry : menu->actions())
        if (entry->objectName() == name)
            return entry;
    return nullptr;
}

// The entry after `after` in `menu`, or null when it is the last or not there: inserting before
// it puts an entry right behind `after` (at the end when null).
inline QAction *entry_behind(const QMenu *menu, const QAction *after)
{
    const QList<QAction *> entries = menu->actions();
    const qsizetype at = entries.indexOf(const_cast<QAction *>(after));
    return at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr;
}

} // namespace tessavo::ui
