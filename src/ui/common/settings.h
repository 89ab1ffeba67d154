#pragma once
// What the window keeps between runs, in the desktop's usual place for settings (QSettings,
// organisation and application "Tessavo": ~/.config/Tessavo/Tessavo.conf). Every value is read
// through a check: a value that is missing, of the wrong kind or out of range gives its default,
// so a damaged or hand-edited file never stops the program.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

namespace tessavo::ui::settings {

// The keys. The window's look and place are read once at start (keep_settings) and written
// when it closes; the dialect, the action margin, the recent files and the last folder are
// written as they change, so that a second window started meanwhile finds them.
inline constexpr char window_geometry[] = "window/geometry";
inline constexpr char window_state[] = "window/state";
inline constexpr char view_zoom[] = "view/zoom";
inline constexpr char view_color_coding[] = "view/colorCoding";
inline constexpr char view_line_numbers[] = "view/lineNumbers";
inline constexpr char view_theme[] = "view/theme";
inline constexpr char check_as_you_type[] = "check/asYouType";
inline constexpr char check_dialect[] = "check/dialect";
inline constexpr char view_action_margin[] = "view/actionMargin";
inline constexpr char files_last_folder[] = "files/lastFolder";
inline constexpr char files_recent[] = "files/recent";

// Sets the names QSettings files its values under; before the first QSettings is made.
void set_application_names();

// The settings store. Made from the names directly, so it works before an application object
// exists (tessavo --reset-settings).
std::unique_ptr<QSettings> open_store();
// The file the settings live in.
QString file_path();

// Checked reads: `fallback` unless the stored value is of the right kind and in range.
// "true"/"false" (any case) and 1/0 count as flags; numbers are whole decimal numbers.
bool read_flag(const QSettings &store, const char *key, bool fallback);
int read_number(const QSettings &store, const char *key, int fallback, int low, int high);
// One of `allowed` (compared exactly), else `fallback`.
QString read_choice(const QSettings &store, const char *key, const QStringList &allowed,
                    const QString &fallback);
QString read_text(const QSettings &store, const char *key);
// A list of texts; a single text counts as a list of one, anything else as an empty list.
QStringList read_list(const QSettings &store, const char *key);
QByteArray read_bytes(const QSettings &store, const char *key);

// Sets `key` to `value` unless the store already holds it (as a value, or as the text an ini file
// gives back for it), so that closing a window whose settings did not change writes no file.
void keep_value(QSettings &store, const char *key, const QVariant &value);

// Removes the settings file. `message` says what was done, or why it failed (false).
bool reset(QString &message);

} // namespace tessavo::ui::settings
