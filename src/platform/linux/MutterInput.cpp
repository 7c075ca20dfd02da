/*
 * Turns paste, copy and Enter into lists of key presses and releases and sends each list to mutter
 * in one MutterSession::keys() call. pressPaste() and pressCopy() share chord(), which picks the
 * keys from the chord and the current keyboard layout. Those two can only log a failure, while
 * pressEnter() and typeText() return it.
 */
#include "platform/linux/MutterInput.h"

#include "core/Log.h"
#include "platform/linux/GnomeInputSources.h"
#include "platform/linux/MutterSession.h"
#include <QCoreApplication>

namespace {
constexpr quint32 controlKeysym = 0xffe3;  // Control_L
constexpr quint32 shiftKeysym = 0xffe1;    // Shift_L
constexpr quint32 insertKeysym = 0xff63;
constexpr quint32 returnKeysym = 0xff0d;

// Copies the key with its code and kind unchanged, so a release always matches its press.
MutterSession::Key up(MutterSession::Key key) {
    key.down = false;
    return key;
}
}  // namespace

// An empty std::function would throw when called, so it is replaced by the default here.
MutterInput::MutterInput(std::shared_ptr<MutterSession> session, Layouts layouts)
    : session_(std::move(session)), layouts_(layouts ? std::move(layouts) : Layouts(&GnomeInputSources::current)) {}

void MutterInput::chord(Chord keys, char letter) {
    // Shift+Insert pastes and Ctrl+Insert copies, so the letter only selects the modifier.
    if (keys == Chord::insertKey) {
        // Insert is where it is on every layout: pressed by its keysym.
        const MutterSession::Key modifier{letter == 'v' ? shiftKeysym : controlKeysym, true, false};
        const MutterSession::Key insert{insertKeysym, true, false};
        if (const Result<void> sent = session_->keys({modifier, insert, up(insert), up(modifier)}); !sent)
            qCWarning(appLog) << "GNOME keys:" << sent.error().message;
        return;
    }
    // The layout can change between two pastes: it is looked at each time.
    const LetterKey key = LetterKeys::find(letter, layouts_());
    // The modifiers are sent in the same form as the letter, so one chord doesn't mix keycodes
    // with keysyms.
    const bool byKeycode = key.by == LetterKey::By::keycode;
    const MutterSession::Key control{byKeycode ? LetterKeys::leftControl : controlKeysym, true, byKeycode};
    const MutterSession::Key shift{byKeycode ? LetterKeys::leftShift : shiftKeysym, true, byKeycode};
    const MutterSession::Key press{key.code, true, byKeycode};
    // Keys are released in reverse order. Ctrl+Shift+V becomes Ctrl down, Shift down, V down, V
    // up, Shift up, Ctrl up; without Shift, four events remain.
    QList<MutterSession::Key> sequence{control};
    if (keys == Chord::controlShift) sequence.append(shift);
    sequence << press << up(press);
    if (keys == Chord::controlShift) sequence.append(up(shift));
    sequence.append(up(control));
    if (const Result<void> sent = session_->keys(sequence); !sent) qCWarning(appLog) << "GNOME keys:" << sent.error().message;
}

void MutterInput::pressPaste(Chord keys) { chord(keys, 'v'); }
void MutterInput::pressCopy(Chord keys) { chord(keys, 'c'); }

Result<void> MutterInput::pressEnter() {
    const MutterSession::Key enter{returnKeysym, true, false};
    return session_->keys({enter, up(enter)});
}

Result<void> MutterInput::typeText(const QString& text) {
    // Typing nothing succeeds; any other text is refused, in line with canType().
    if (text.isEmpty()) return {};
    return failure(QStringLiteral("Susso.MutterInput"), 1,
                   QCoreApplication::translate("MutterInput", "GNOME lets Susso press the paste keys but not type text."));
}
