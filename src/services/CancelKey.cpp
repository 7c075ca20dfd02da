/*
 * Turns the Escape choice into its stored text and back, with one pair of conversions behind both
 * the read and the write.
 */
#include "services/CancelKey.h"

#include "core/Settings.h"

namespace CancelKey {

Mode mode() { return fromIdentifier(Settings::stringValue(QString::fromLatin1(settingsKey))); }

void setMode(Mode mode) { Settings::setValue(QString::fromLatin1(settingsKey), identifier(mode)); }

QString identifier(Mode mode) {
    switch (mode) {
    case Mode::off: return QStringLiteral("off");
    case Mode::escape: return QStringLiteral("escape");
    case Mode::escapeTwice: return QStringLiteral("escapeTwice");
    }
    return {};
}

Mode fromIdentifier(const QString& identifier) {
    if (identifier == u"off") return Mode::off;
    if (identifier == u"escapeTwice") return Mode::escapeTwice;
    // Unset and unknown text end up here too, so mode() gives a usable choice.
    return Mode::escape;
}

}  // namespace CancelKey
