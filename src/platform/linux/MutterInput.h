#pragma once

#include "platform/SyntheticInput.h"

#include <memory>

class MutterSession;

// The paste and copy keys through mutter's remote desktop session (GNOME). Mutter takes keysyms
// that the keyboard layout has, not arbitrary characters, so text is pasted, never typed.
class MutterInput : public platform::SyntheticInput {
public:
    explicit MutterInput(std::shared_ptr<MutterSession> session) : session_(std::move(session)) {}
    void pressPaste(Chord keys) override;
    void pressCopy(Chord keys) override;
    Result<void> typeText(const QString& text) override;
    bool canType() override { return false; }

private:
    void chord(Chord keys, quint32 keysym);
    std::shared_ptr<MutterSession> session_;
};
