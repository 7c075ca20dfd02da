/*
 * Turns a paste, copy or Enter request into an ordered list of key presses and releases and hands
 * it to the shared remote desktop session. That session opens itself if needed, so a call here may
 * block while the user answers the desktop. A failure to send is logged in one place, then
 * returned to callers that can take it.
 */
#include "platform/linux/PortalInput.h"

#include "core/Log.h"
#include "platform/linux/PortalRemoteDesktop.h"
#include <QCoreApplication>

namespace {
constexpr quint32 controlKeysym = 0xffe3;  // Control_L
constexpr quint32 shiftKeysym = 0xffe1;    // Shift_L
constexpr quint32 vKeysym = 0x76;
constexpr quint32 cKeysym = 0x63;
constexpr quint32 insertKeysym = 0xff63;
constexpr quint32 returnKeysym = 0xff0d;
}  // namespace

Result<void> PortalInput::chord(Chord keys, bool paste) {
    switch (keys) {
    case Chord::control: return send({controlKeysym}, paste ? vKeysym : cKeysym);
    case Chord::controlShift: return send({controlKeysym, shiftKeysym}, paste ? vKeysym : cKeysym);
    // Shift+Insert pastes and Control+Insert copies: here the modifier changes and the key stays.
    case Chord::insertKey: return send({paste ? shiftKeysym : controlKeysym}, insertKeysym);
    }
    return {};
}

Result<void> PortalInput::send(const QList<quint32>& modifiers, quint32 keysym) {
    using Key = PortalRemoteDesktop::Key;
    QList<Key> sequence;
    for (quint32 modifier : modifiers) sequence.append({modifier, true});
    sequence << Key{keysym, true} << Key{keysym, false};
    // Modifiers come up in reverse order: a controlShift paste sends Control, Shift and v down,
    // then v, Shift and Control up.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) sequence.append({*it, false});
    const Result<void> sent = session_->keys(sequence);
    if (!sent) qCWarning(appLog).noquote() << "portal keys:" << sent.error().message;
    return sent;
}

// The result is dropped, so a failure shows only in the log.
void PortalInput::pressPaste(Chord keys) { chord(keys, true); }
Result<void> PortalInput::paste(Chord keys) { return chord(keys, true); }
void PortalInput::pressCopy(Chord keys) { chord(keys, false); }
Result<void> PortalInput::pressEnter() { return send({}, returnKeysym); }

Result<void> PortalInput::typeText(const QString& text) {
    if (text.isEmpty()) return {};
    return failure(QStringLiteral("Susso.PortalInput"), 1,
                   QCoreApplication::translate("PortalInput", "This desktop lets Susso press the paste keys but not type text."));
}
