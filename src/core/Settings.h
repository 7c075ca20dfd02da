#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The user's settings under their fixed keys, in one QSettings INI file under the XDG config
// directory. Every room reads and writes through here, at the moment of use, from any thread.
namespace Settings {

QVariant value(const QString& key, const QVariant& fallback = {});
bool contains(const QString& key);
// A stored Boolean, or nothing when the key is absent or holds something else.
std::optional<bool> optionalBool(const QString& key);
bool boolValue(const QString& key, bool fallback);
QString stringValue(const QString& key, const QString& fallback = {});
double doubleValue(const QString& key, double fallback);
int intValue(const QString& key, int fallback);

void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);

// Where the settings live; tests point this at a temporary file before first use.
QString filePath();
void useFile(const QString& path);

}  // namespace Settings
