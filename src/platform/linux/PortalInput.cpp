#include "platform/linux/PortalInput.h"

#include "core/Log.h"
#include "platform/linux/PortalRemoteDesktop.h"
#include <QCoreApplication>

namespace {
constexpr quint32 controlKeysym = 0xffe3;  // Control_L
constexpr quint32 shiftKeysym = 0xffe1;    // Shift_L
constexpr quint32 vKeysym = 0x76;
constexpr quint32 cKeysym = 0x63;
}  // namespace

Result<void> PortalInput::chord(Chord keys, quint32 keysym) {
    using Key = PortalRemoteDesktop::Key;
    QList<Key> sequence{{controlKeysym, true}};
    if (keys == Chord::controlShift) sequence.append({shiftKeysym, true});
    sequence << Key{keysym, true} << Key{keysym, false};
    if (keys == Chord::controlShift) sequence.append({shiftKeysym, false});
    sequence.append({controlKeysym, false});
    const Result<void> sent = session_->keys(sequence);
    if (!sent) qCWarning(appLog).noquote() << "portal keys:" << sent.error().message;
    return sent;
}

void PortalInput::pressPaste(Chord keys) { chord(keys, vKeysym); }
Result<void> PortalInput::paste(Chord keys) { return chord(keys, vKeysym); }
void PortalInput::pressCopy(Chord keys) { chord(keys, cKeysym); }

Result<void> PortalInput::typeText(const QString& text) {
    if (text.isEmpty()) return {};
    return failure(QStringLiteral("Susso.PortalInput"), 1,
                   QCoreApplication::translate("PortalInput", "This desktop lets Susso press the paste keys but not type text."));
}
