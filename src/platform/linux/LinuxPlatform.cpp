/*
 * Builds the set of desktop services for Linux, where some have a single implementation and others
 * depend on what the running session offers. linuxDesktop() creates the fixed ones and passes the
 * partly filled struct to chooseDesktopRoutes(), which probes the session, turns the facts into
 * routes and fills in clipboard, selection, input, hotkeys and trust. Clipboard and input share
 * one MutterSession when both go through mutter, so that session is made before either of them.
 */
#include "platform/linux/LinuxPlatform.h"

#include "platform/SharedCaptureStream.h"
#include "platform/linux/PulseSampleSource.h"
#include "platform/linux/PulseSoundPlayer.h"
#include "platform/linux/QtClipboard.h"
#include "platform/linux/X11HotkeyGrabber.h"
#include "platform/linux/XTestSyntheticInput.h"
#include "platform/linux/LibsecretStore.h"
#include "platform/linux/NetlinkRouteWatcher.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/XTestTrust.h"
#include "platform/linux/XdgDesktopLinks.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/X11WindowStates.h"
#include "platform/linux/DesktopProbe.h"
#include "platform/linux/WaylandRoutes.h"
#include "platform/linux/WlClipboard.h"
#include "platform/linux/WtypeInput.h"
#include "platform/linux/SwayFocus.h"

#include <QStandardPaths>
#include "platform/linux/MutterClipboard.h"
#include "platform/linux/MutterInput.h"
#include "platform/linux/MutterSession.h"
#include "platform/linux/PortalHotkeys.h"
#include "platform/linux/PortalInput.h"
#include "platform/linux/PortalRemoteDesktop.h"
#include "platform/linux/SwayWindowRules.h"


namespace {

// Hotkeys, clipboard, selection and keystrokes, by the routes this session offers.
void chooseDesktopRoutes(platform::Desktop& desktop) {
    using Routes = platform::DesktopRoutes;
    const platform::DesktopFacts facts = probeDesktop();
    const Routes routes = Routes::choose(facts);
    // The routes are kept in the result too, so whoever holds the Desktop can see which ones were
    // chosen.
    desktop.routes = routes;
    // qEnvironmentVariableIsEmpty is true for an unset variable and for an empty one, so both
    // count as no sway. The session test matters as well: a SWAYSOCK inherited by an X11 session
    // applies no rules.
    if (facts.session == platform::DesktopFacts::Session::wayland && !qEnvironmentVariableIsEmpty("SWAYSOCK"))
        SwayWindowRules::apply();

    // GNOME: one mutter session offers our words and presses the keys, a second reads the
    // clipboard back. The session starts now so that the first paste finds its keyboard ready.
    std::shared_ptr<MutterSession> mutter;
    // `mutter` stays null on every other clipboard route, and the choices below use that as their
    // test.
    if (routes.clipboard == Routes::Clipboard::mutterRemoteDesktop) {
        mutter = std::make_shared<MutterSession>();
        mutter->warmUp();
    }

    // Mutter's clipboard gets the warmed session for offering and a fresh one for reading. The
    // fresh one opens nothing on D-Bus until it is first used.
    if (routes.clipboard == Routes::Clipboard::dataControl)
        desktop.clipboard = std::make_shared<WlClipboard>();
    else if (mutter)
        desktop.clipboard = std::make_shared<MutterClipboard>(mutter, std::make_shared<MutterSession>());
    else
        desktop.clipboard = std::make_shared<QtClipboard>();
    // The primary selection has a route of its own and need not follow the clipboard's.
    if (routes.primary == Routes::Primary::dataControl)
        desktop.selection = std::make_shared<WlPrimarySelectionReader>();
    else
        desktop.selection = std::make_shared<PrimarySelectionReader>();

    // Typing is tested before pasting: a session with a virtual keyboard gets WtypeInput whatever
    // its paste route is, and the flag tells it whether pasting goes the same way. XTest is what
    // remains when no other branch applies.
    if (routes.typing == Routes::Typing::virtualKeyboard) {
        // On sway the focused window is followed, so a paste need not ask sway for it.
        std::shared_ptr<SwayFocus> focus;
        // Both the socket and the swaymsg program are needed; without either, `focus` stays null
        // and is passed on as null.
        if (!qEnvironmentVariableIsEmpty("SWAYSOCK") && !QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty())
            focus = std::make_shared<SwayFocus>();
        desktop.input = std::make_shared<WtypeInput>(routes.paste == Routes::Paste::virtualKeyboard, std::move(focus));
    }
    else if (routes.paste == Routes::Paste::mutterRemoteDesktop && mutter)
        desktop.input = std::make_shared<MutterInput>(mutter);
    else if (routes.paste == Routes::Paste::remoteDesktopPortal)
        // KDE: the session (and its permission dialog) starts at the first paste.
        desktop.input = std::make_shared<PortalInput>(std::make_shared<PortalRemoteDesktop>());
    else
        desktop.input = std::make_shared<XTestSyntheticInput>();
    if (routes.hotkeys == Routes::Hotkeys::x11Grab)
        desktop.hotkeys = std::make_shared<X11HotkeyGrabber>();
    else if (routes.hotkeys == Routes::Hotkeys::shortcutsPortal)
        desktop.hotkeys = std::make_shared<PortalHotkeys>();
    else
        desktop.hotkeys = std::make_shared<DesktopBindingHotkeys>(routes.bindingsOnPressOnly);
    // Trust follows the hotkey route, not the input route: only a session with X11 grabs gets the
    // XTest check.
    if (routes.hotkeys == Routes::Hotkeys::x11Grab)
        desktop.trust = std::make_shared<XTestTrust>();
    else
        desktop.trust = std::make_shared<RouteTrust>(routes);
}

}  // namespace

platform::Desktop linuxDesktop() {
    platform::Desktop desktop;
    desktop.secrets = std::make_shared<LibsecretStore>();
    desktop.microphone = std::make_shared<PulseMicrophoneAccess>();
    desktop.routeWatcher = std::make_shared<NetlinkRouteWatcher>();
    desktop.links = std::make_shared<XdgDesktopLinks>();
    desktop.notifications = std::make_shared<FreedesktopNotifications>();
    desktop.capture = std::make_shared<platform::SharedCaptureStream>(std::make_unique<PulseSampleSource>());
    desktop.sounds = std::make_shared<PulseSoundPlayer>();
    // Fills the members that depend on the session; the other assignments here don't read them.
    chooseDesktopRoutes(desktop);
    desktop.recognizer = std::make_shared<PocketSphinxRecognizer>();
    desktop.windowStates = std::make_shared<X11WindowStates>();
    return desktop;
}
