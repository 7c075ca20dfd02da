#pragma once

#include "platform/SyntheticInput.h"
#include "platform/linux/LetterKeys.h"

#include <functional>
#include <memory>

class MutterSession;

// The paste and copy keys through mutter's remote desktop session (GNOME). Mutter takes keysyms
// that the keyboard layout has, not arbitrary characters, so text is pasted, never typed; on a
// layout without Latin letters the chord is pressed by key position (LetterKeys).
class MutterInput : public platform::SyntheticInput {
public:
    // The user's layouts, the one in use first (GnomeInputSources::current by default).
    using Layouts = std::function<QList<XkbSource>()>;

    explicit MutterInput(std::shared_ptr<MutterSession> session, Layouts layouts = {});
    void pressPaste(Chord keys) override;
    void pressCopy(Chord keys) override;
    Result<void> typeText(const QString& text) override;
    Result<void> pressEnter() override;
    bool canType() override { return false; }

private:
    void chord(Chord keys, char letter);
    std::shared_ptr<MutterSession> session_;
    Layouts layouts_;
};
