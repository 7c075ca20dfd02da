#pragma once

#include "platform/SyntheticInput.h"

#include <memory>

class PortalRemoteDesktop;

// The paste and copy keys through the desktop portal's remote desktop session (KDE). The portal
// takes keysyms, not text, so text is pasted, never typed.
class PortalInput : public platform::SyntheticInput {
public:
    explicit PortalInput(std::shared_ptr<PortalRemoteDesktop> session) : session_(std::move(session)) {}
    void pressPaste(Chord keys) override;
    Result<void> paste(Chord keys) override;
    void pressCopy(Chord keys) override;
    Result<void> typeText(const QString& text) override;
    bool canType() override { return false; }

private:
    Result<void> chord(Chord keys, quint32 keysym);
    std::shared_ptr<PortalRemoteDesktop> session_;
};
