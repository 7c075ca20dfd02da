#pragma once

#include <QObject>

// Whether Susso may type into and read from other applications. On X11 that is whether the
// XTEST extension is present; it is looked at again whenever Susso becomes active.
class AccessibilityGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTrusted READ isTrusted NOTIFY isTrustedChanged)
public:
    static AccessibilityGate& shared();

    bool isTrusted() const { return isTrusted_; }
    Q_INVOKABLE void refresh();
    // There is no system prompt to raise here; it asks again and answers.
    Q_INVOKABLE bool ensureTrustedPrompting();
    // Opens Susso's help page on typing permissions.
    Q_INVOKABLE static void openSystemSettings();
    // The help page's location (written from the program's resources on first use).
    static QString helpPagePath();

signals:
    void isTrustedChanged();

private:
    AccessibilityGate();
    void store(bool trusted);
    bool isTrusted_ = false;
};
