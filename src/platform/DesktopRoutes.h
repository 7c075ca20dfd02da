#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {

// What the desktop session offers Susso, gathered once at start.
struct DesktopFacts {
    enum class Session { x11, wayland, none };
    Session session = Session::none;
    // XDG_CURRENT_DESKTOP as set by the session ("sway", "KDE", "ubuntu:GNOME").
    QString desktop;
    // X11: the XTEST extension is there.
    bool xtest = false;
    // Wayland: the interface names of the compositor's globals.
    QSet<QString> waylandGlobals;
    // Names owned on the session bus.
    QSet<QString> busNames;
    // The interfaces the desktop portal (org.freedesktop.portal.Desktop) implements.
    QSet<QString> portalInterfaces;
    // The version property of the portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts);
    // 0 where the portal offers none. KDE's, and GNOME's from GNOME 48, tell of press and release.
    int globalShortcutsVersion = 0;
    // Helper programs found on the PATH (wtype, wl-copy, wl-paste).
    QSet<QString> programs;
    // The Version property of mutter's remote desktop interface (org.gnome.Mutter.RemoteDesktop);
    // 0 where mutter offers none.
    int mutterRemoteDesktopVersion = 0;
    // Whether the portal's global shortcuts and remote desktop may be used; without it they
    // are never chosen.
    bool portalRoutes = false;

    bool operator==(const DesktopFacts&) const = default;
};

// How each desktop service is reached in this session, and what the user should be told
// where a service has no route.
struct DesktopRoutes {
    enum class Hotkeys { x11Grab, shortcutsPortal, desktopBindings, none };
    enum class Clipboard { x11, dataControl, mutterRemoteDesktop, none };
    enum class Primary { x11, dataControl, none };
    enum class Paste { xtest, virtualKeyboard, mutterRemoteDesktop, remoteDesktopPortal, none };
    enum class Typing { xtest, virtualKeyboard, none };

    Hotkeys hotkeys = Hotkeys::none;
    Clipboard clipboard = Clipboard::none;
    Primary primary = Primary::none;
    Paste paste = Paste::none;
    Typing typing = Typing::none;
    // The desktop's key bindings run their command when the key goes down and never when it
    // comes up (GNOME's and Plasma's custom shortcuts): a hold there is bound to `susso toggle NAME`.
    bool bindingsOnPressOnly = false;
    // The version of mutter's remote desktop interface whose calls this build speaks.
    static constexpr int mutterRemoteDesktopVersion = 1;
    // The version of the portal's global shortcuts whose calls this build speaks (CreateSession,
    // BindShortcuts, Activated and Deactivated).
    static constexpr int globalShortcutsVersion = 1;
    // Whole sentences, one per thing the user should install, bind or know.
    QStringList notices;
    // Of those, the one that says why words can't be put at the cursor here; empty where they can.
    QString insertNotice;

    bool operator==(const DesktopRoutes&) const = default;

    static DesktopRoutes choose(const DesktopFacts& facts);
    // The sentence a hold flow shows when it cannot put words at the cursor here.
    QString cannotInsert() const;
    // One line naming each route, for the log.
    QString describe() const;
    // For the user: how words reach other programs here and where the hotkeys come from, or
    // why they can't.
    QString summary() const;
};

}  // namespace platform
