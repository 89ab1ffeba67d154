#include "settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tessavo::ui::settings {

namespace {

const QString organisation = QStringLiteral("Tessavo");
const QString application = QStringLiteral("Tessavo");

QString tr(const char *text)
{
    return QCoreApplication::translate("Settings", text);
}

} // namespace

void set_application_names()
{
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
}

std::unique_ptr<QSettings> open_store()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation,
                                       application);
}

QString file_path()
{
    return open_store()->fileName();
}

bool read_flag(const QSettings &store, const char *key, bool fallback)
{
    const QVariant value = store.value(QLatin1String(key));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The file holds text: only the two words a flag is written as, and 1 or 0.
    if (value.typeId() != QMetaType::QString)
        return fallback;
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        text == QLatin1String("0"))
        return false;
    return fallback;
}

int read_number(const QSettings &store, const char *key, int fallback, int low, int high)
{
    const QVariant value = store.value(QLatin1String(key));
    bool ok = false;
    int number = 0;
    if (value.typeId() == QMetaType::Int)
        number = value.toInt(&ok);
    else if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toInt(&ok, 10);
    return ok && number >= low && number <= high ? number : fallback;
}

QString read_choice(const QSettings &store, const char *key, const QStringList &allowed,
                    const QString &fallback)
{
    const QVariant value = store.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        return fallback;
    const QString text = value.toString();
    return allowed.contains(text) ? text : fallback;
}

QString read_text(const QSettings &store, const char *key)
{
    const QVariant value = store.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QStringList read_list(const QSettings &store, const char *key)
{
    const QVariant value = store.value(QLatin1String(key));
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    // An ini file cannot tell a list of one from a single text.
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
        return {value.toString()};
    return {};
}

QByteArray read_bytes(const QSettings &store, const char *key)
{
    const QVariant value = store.value(QLatin1String(key));
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void keep_value(QSettings &store, const char *key, const QVariant &value)
{
    const QVariant held = store.value(QLatin1String(key));
    const bool same =
        value.typeId() == QMetaType::QByteArray
            ? held.typeId() == QMetaType::QByteArray && held.toByteArray() == value.toByteArray()
            : (held.typeId() == value.typeId() || held.typeId() == QMetaType::QString) &&
                  held.toString() == value.toString();
    if (!same)
        store.setValue(QLatin1String(key), value);
}

bool reset(QString &message)
{
    const QString path = file_path();
    if (!QFileInfo::exists(path)) {
        message = tr("No settings to remove: %1 does not exist.").arg(path);
        return true;
    }
    QFile file(path);
    if (!file.remove()) {
        message = tr("%1 could not be removed: %2").arg(path, file.errorString());
        return false;
    }
    message = tr("Removed %1; the next start uses the defaults.").arg(path);
    return true;
}

} // namespace tessavo::ui::settings
