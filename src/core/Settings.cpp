/*
 * Gives every thread access to one QSettings object, guarded by one mutex. store() opens it on
 * first use, and the functions in Settings lock, read or write, and convert. A value that can't be
 * converted to the type asked for gives the caller's fallback.
 */
#include "core/Settings.h"

#include <QMutex>
#include <QSettings>
#include <memory>

namespace {

// Not recursive: a function holding it must not call another that locks. It guards the pointer in
// instance() as well as the settings themselves.
QMutex mutex;
std::unique_ptr<QSettings>& instance() {
    static std::unique_ptr<QSettings> settings;
    return settings;
}

// Call with the mutex held. The environment variable is looked at only when the object is made, so
// changing it later has no effect.
QSettings& store() {
    auto& settings = instance();
    if (!settings) {
        const QString override = qEnvironmentVariable("SUSSO_SETTINGS_FILE");
        if (!override.isEmpty())
            settings = std::make_unique<QSettings>(override, QSettings::IniFormat);
        else
            settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                   QStringLiteral("Susso"), QStringLiteral("susso"));
    }
    return *settings;
}

bool toBool(const QVariant& v, bool* ok) {
    // INI stores everything as text; a Boolean comes back as "true" or "false".
    const QString text = v.toString().trimmed().toLower();
    // A value set in this run may still be a real Boolean, not yet text.
    if (v.typeId() == QMetaType::Bool) { *ok = true; return v.toBool(); }
    if (text == u"true" || text == u"1") { *ok = true; return true; }
    if (text == u"false" || text == u"0") { *ok = true; return false; }
    *ok = false;
    return false;
}

}  // namespace

namespace Settings {

QVariant value(const QString& key, const QVariant& fallback) {
    QMutexLocker lock(&mutex);
    return store().value(key, fallback);
}

bool contains(const QString& key) {
    QMutexLocker lock(&mutex);
    return store().contains(key);
}

std::optional<bool> optionalBool(const QString& key) {
    QMutexLocker lock(&mutex);
    // One lock covers the check and the read, so no other thread can remove the key in between.
    if (!store().contains(key)) return std::nullopt;
    bool ok = false;
    const bool b = toBool(store().value(key), &ok);
    return ok ? std::optional<bool>(b) : std::nullopt;
}

// Takes no lock itself, since optionalBool does. A stored "yes" is not a Boolean, so it gives the
// fallback.
bool boolValue(const QString& key, bool fallback) { return optionalBool(key).value_or(fallback); }

QString stringValue(const QString& key, const QString& fallback) {
    QMutexLocker lock(&mutex);
    // An empty string that was stored is returned as it is; the fallback is for an absent key.
    return store().contains(key) ? store().value(key).toString() : fallback;
}

double doubleValue(const QString& key, double fallback) {
    QMutexLocker lock(&mutex);
    bool ok = false;
    const double d = store().value(key).toDouble(&ok);
    // An absent key gives an invalid QVariant, which fails to convert and so also ends in the
    // fallback.
    return ok ? d : fallback;
}

int intValue(const QString& key, int fallback) {
    QMutexLocker lock(&mutex);
    bool ok = false;
    const int i = store().value(key).toInt(&ok);
    return ok ? i : fallback;
}

void setValue(const QString& key, const QVariant& value) {
    QMutexLocker lock(&mutex);
    store().setValue(key, value);
    // Writes to disk before the lock is released, instead of at QSettings' next own moment.
    store().sync();
}

void remove(const QString& key) {
    QMutexLocker lock(&mutex);
    store().remove(key);
    store().sync();
}

QString filePath() {
    QMutexLocker lock(&mutex);
    return store().fileName();
}

void useFile(const QString& path) {
    QMutexLocker lock(&mutex);
    instance() = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace Settings
