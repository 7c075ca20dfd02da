#include "platform/linux/MutterInput.h"

#include "core/Log.h"
#include "platform/linux/GnomeInputSources.h"
#include "platform/linux/MutterSession.h"
#include <QCoreApplication>

namespace {
constexpr quint32 controlKeysym = 0xffe3;  // Control_L
constexpr quint32 shiftKeysym = 0xffe1;    // Shift_L
}  // namespace

MutterInput::MutterInput(std::shared_ptr<MutterSession> session, Layouts layouts)
    : session_(std::move(session)), layouts_(layouts ? std::move(layouts) : Layouts(&GnomeInputSources::current)) {}

void MutterInput::chord(Chord keys, char letter) {
    // The layout can change between two pastes: it is looked at each time.
    const LetterKey key = LetterKeys::find(letter, layouts_());
    const bool byKeycode = key.by == LetterKey::By::keycode;
    const MutterSession::Key control{byKeycode ? LetterKeys::leftControl : controlKeysym, true, byKeycode};
    const MutterSession::Key shift{byKeycode ? LetterKeys::leftShift : shiftKeysym, true, byKeycode};
    const MutterSession::Key press{key.code, true, byKeycode};
    const auto up = [](MutterSession::Key k) {
        k.down = false;
        return k;
    };
    QList<MutterSession::Key> sequence{control};
    if (keys == Chord::controlShift) sequence.append(shift);
    sequence << press << up(press);
    if (keys == Chord::controlShift) sequence.append(up(shift));
    sequence.append(up(control));
    if (const Result<void> sent = session_->keys(sequence); !sent) qCWarning(appLog) << "GNOME keys:" << sent.error().message;
}

void MutterInput::pressPaste(Chord keys) { chord(keys, 'v'); }
void MutterInput::pressCopy(Chord keys) { chord(keys, 'c'); }

Result<void> MutterInput::typeText(const QString& text) {
    if (text.isEmpty()) return {};
    return failure(QStringLiteral("Susso.MutterInput"), 1,
                   QCoreApplication::translate("MutterInput", "GNOME lets Susso press the paste keys but not type text."));
}
