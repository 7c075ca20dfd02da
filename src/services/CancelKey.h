#pragma once

#include <QString>

// What Escape does during a hold, as stored under "cancelKey": "off" leaves Escape alone,
// "escape" (the default) drops the take at one press, "escapeTwice" at a second press soon
// after the first.
namespace CancelKey {

enum class Mode { off, escape, escapeTwice };
inline constexpr auto settingsKey = "cancelKey";

// The stored choice; anything unknown reads as "escape".
Mode mode();
void setMode(Mode mode);
QString identifier(Mode mode);
Mode fromIdentifier(const QString& identifier);

}  // namespace CancelKey
