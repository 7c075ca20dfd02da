#pragma once

#include "platform/DesktopRoutes.h"
#include "platform/HotkeyGrabber.h"
#include "platform/InputTrust.h"

// On a Wayland desktop nothing is grabbed: the desktop's own key bindings call
// `susso press NAME`, and every shortcut reports so.
class DesktopBindingHotkeys : public platform::HotkeyGrabber {
public:
    explicit DesktopBindingHotkeys(bool onPressOnly) : onPressOnly_(onPressOnly) {}
    void setHandlers(Handlers) override {}
    Outcome grab(int, QKeyCombination) override { return onPressOnly_ ? Outcome::byDesktopOnPress : Outcome::byDesktop; }
    void release(int) override {}

private:
    bool onPressOnly_;
};

// Keystrokes reach other applications when the session gave a route to paste or type.
class RouteTrust : public platform::InputTrust {
public:
    explicit RouteTrust(platform::DesktopRoutes routes) : routes_(std::move(routes)) {}
    bool isTrusted() override {
        return routes_.paste != platform::DesktopRoutes::Paste::none || routes_.typing != platform::DesktopRoutes::Typing::none;
    }
    QString untrustedReason() override { return routes_.cannotInsert(); }

private:
    platform::DesktopRoutes routes_;
};
