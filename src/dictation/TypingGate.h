#pragma once

#include <QString>

// Whether Susso may press keys in other programs here: looked at again on demand, the answer,
// asking again, and what the user is told when the desktop lacks a way rather than a
// permission. The app's typing permission answers it.
class TypingGate {
public:
    virtual ~TypingGate() = default;
    virtual void refresh() = 0;
    virtual bool isTrusted() const = 0;
    virtual bool askAgain() = 0;
    virtual QString untrustedReason() const = 0;
};
