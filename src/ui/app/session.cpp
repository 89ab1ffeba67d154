#include "session.h"

#include "ui/common/settings.h"

#include <QDir>
#include <QSettings>

#include <climits>

namespace tessavo::ui {

namespace {

// [session] files\1\path=..., files\1\caretLine=..., files\size=N, current=..., project=...
const QString group = QStringLiteral("session");
const QString files_array = QStringLiteral("files");
constexpr char path_key[] = "path";
constexpr char caret_key[] = "caretLine";
constexpr char first_visible_key[] = "firstVisibleLine";
constexpr char current_key[] = "current";
constexpr char project_key[] = "project";
constexpr char reopen_key[] = "files/reopenAtStart";

} // namespace

Session Session::read(const QSettings &const_store)
{
    using namespace settings;
    // beginGroup and beginReadArray change where the store reads, not what it holds.
    auto &store = const_cast<QSettings &>(const_store);
    Session session;
    store.beginGroup(group);
    const int stored_current = read_number(store, current_key, -1, -1, INT_MAX);
    int index_after = 0;
    session.current = -1;
    const int count = store.beginReadArray(files_array);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        File file;
        file.path = read_text(store, path_key);
        if (file.path.isEmpty() || !QDir::isAbsolutePath(file.path))
            continue;
        file.caret_line = read_number(store, caret_key, 0, 0, INT_MAX);
        file.first_visible_line = read_number(store, first_visible_key, 0, 0, INT_MAX);
        if (i == stored_current)
            session.current = index_after;
        session.files << file;
        ++index_after;
    }
    store.endArray();
    session.project = read_text(store, project_key);
    store.endGroup();
    return session;
}

void Session::write(QSettings &store) const
{
    if (read(store) == *this)
        return;
    store.remove(group);
    store.beginGroup(group);
    store.beginWriteArray(files_array, int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        store.setArrayIndex(i);
        store.setValue(QLatin1String(path_key), files[i].path);
        store.setValue(QLatin1String(caret_key), files[i].caret_line);
        store.setValue(QLatin1String(first_visible_key), files[i].first_visible_line);
    }
    store.endArray();
    store.setValue(QLatin1String(current_key), current);
    if (!project.isEmpty())
        store.setValue(QLatin1String(project_key), project);
    store.endGroup();
}

bool Session::reopen_at_start(const QSettings &store)
{
    return settings::read_flag(store, reopen_key, true);
}

void Session::set_reopen_at_start(QSettings &store, bool on)
{
    settings::keep_value(store, reopen_key, on);
}

} // namespace tessavo::ui
