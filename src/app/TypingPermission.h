#pragma once

#include "dictation/TypingGate.h"

#include <QObject>

namespace platform {
class DesktopLinks;
class InputTrust;
}

// Whether Susso can type into and read from other programs here: on X11, whether the display
// takes synthetic keystrokes; on Wayland, whether the desktop offers a way to press keys. It is
// looked at again whenever Susso becomes active.
class TypingPermission : public QObject, public TypingGate {
    Q_OBJECT
    Q_PROPERTY(bool isTrusted READ isTrusted NOTIFY isTrustedChanged)
public:
    // Asks `trust`; the help page opens through `links`.
    TypingPermission(platform::InputTrust& trust, platform::DesktopLinks& links);

    bool isTrusted() const override { return isTrusted_; }
    Q_INVOKABLE void refresh() override;
    // There is no system prompt to raise here: it looks again and answers.
    Q_INVOKABLE bool askAgain() override;
    // Where the desktop lacks a way to press keys, the sentence saying what to set up.
    QString untrustedReason() const override;
    // Opens Susso's help page on typing permissions.
    Q_INVOKABLE void showHowToAllow();
    // The help page's location (written from the program's resources on first use).
    static QString helpPagePath();

signals:
    void isTrustedChanged();

private:
    void store(bool trusted);
    platform::InputTrust& trust_;
    platform::DesktopLinks& links_;
    bool isTrusted_ = false;
};
