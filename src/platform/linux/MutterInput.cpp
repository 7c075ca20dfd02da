#include "platform/linux/MutterInput.h"

#include "core/Log.h"
#include "platform/linux/MutterSession.h"

namespace {
constexpr quint32 controlKeysym = 0xffe3;  // Control_L
constexpr quint32 shiftKeysym = 0xffe1;    // Shift_L
constexpr quint32 vKeysym = 0x76;
constexpr quint32 cKeysym = 0x63;
}  // namespace

void MutterInput::chord(Chord keys, quint32 keysym) {
    QList<MutterSession::Key> sequence{{controlKeysym, true}};
    if (keys == Chord::controlShift) sequence.append({shiftKeysym, true});
    sequence << MutterSession::Key{keysym, true} << MutterSession::Key{keysym, false};
    if (keys == Chord::controlShift) sequence.append({shiftKeysym, false});
    sequence.append({controlKeysym, false});
    if (const Result<void> sent = session_->keys(sequence); !sent) qCWarning(appLog) << "GNOME keys:" << sent.error().message;
}

void MutterInput::pressPaste(Chord keys) { chord(keys, vKeysym); }
void MutterInput::pressCopy(Chord keys) { chord(keys, cKeysym); }

Result<void> MutterInput::typeText(const QString& text) {
    if (text.isEmpty()) return {};
    return failure(QStringLiteral("Susso.MutterInput"), 1,
                   QStringLiteral("GNOME lets Susso press the paste keys but not type text."));
}
