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
    Result<void> pressEnter() override;
    bool canType() override { return false; }

private:
    // The paste (`paste`) or copy keys.
    Result<void> chord(Chord keys, bool paste);
    Result<void> send(const QList<quint32>& modifiers, quint32 keysym);
    std::shared_ptr<PortalRemoteDesktop> session_;
};
