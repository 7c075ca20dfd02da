/*
 * Opens a second mutter session, finds the clipboard's owner and reads each type it offers; no
 * owner gives an empty map, an unreadable type is left out.
 */
#include "support/platform/linux/MutterClipboardReader.h"

#include "platform/linux/MutterSession.h"

QMap<QString, QByteArray> clipboardAsOthersSeeIt() {
    MutterSession other;
    QMap<QString, QByteArray> formats;
    const auto owner = other.owner();
    if (!owner) return formats;
    for (const QString& type : owner->types)
        if (const auto bytes = other.read(type)) formats.insert(type, *bytes);
    return formats;
}
