#include "platform/linux/LinuxPlatform.h"

#include "platform/Seam.h"
#include "platform/SharedCaptureStream.h"
#include "platform/linux/PulseSampleSource.h"
#include "platform/linux/QtClipboard.h"
#include "platform/linux/X11HotkeyGrabber.h"
#include "platform/linux/XTestSyntheticInput.h"
#include "platform/linux/LibsecretStore.h"
#include "platform/linux/NetlinkRouteWatcher.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/XTestTrust.h"
#include "platform/linux/XdgDesktopLinks.h"
#include "platform/linux/X11WindowStates.h"
#include "platform/linux/DesktopProbe.h"
#include "platform/linux/WaylandRoutes.h"
#include "platform/linux/WlClipboard.h"
#include "platform/linux/WtypeInput.h"
#include "platform/linux/MutterClipboard.h"
#include "platform/linux/MutterInput.h"
#include "platform/linux/MutterSession.h"
#include "platform/linux/PortalHotkeys.h"
#include "platform/linux/PortalInput.h"
#include "platform/linux/PortalRemoteDesktop.h"
#include "platform/linux/SwayWindowRules.h"


namespace {

// Hotkeys, clipboard, selection and keystrokes, by the routes this session offers.
void installDesktopRoutes() {
    using Routes = platform::DesktopRoutes;
    const platform::DesktopFacts facts = probeDesktop();
    const Routes routes = Routes::choose(facts);
    platform::install<Routes>(std::make_shared<Routes>(routes));
    if (facts.session == platform::DesktopFacts::Session::wayland && !qEnvironmentVariableIsEmpty("SWAYSOCK"))
        SwayWindowRules::apply();

    // GNOME: one mutter session offers our words and presses the keys, a second reads the
    // clipboard back. The session starts now so that the first paste finds its keyboard ready.
    std::shared_ptr<MutterSession> mutter;
    if (routes.clipboard == Routes::Clipboard::mutterRemoteDesktop) {
        mutter = std::make_shared<MutterSession>();
        mutter->warmUp();
    }

    if (routes.clipboard == Routes::Clipboard::dataControl)
        platform::install<platform::Clipboard>(std::make_shared<WlClipboard>());
    else if (mutter)
        platform::install<platform::Clipboard>(std::make_shared<MutterClipboard>(mutter, std::make_shared<MutterSession>()));
    else
        platform::install<platform::Clipboard>(std::make_shared<QtClipboard>());
    if (routes.primary == Routes::Primary::dataControl)
        platform::install<platform::SelectionReader>(std::make_shared<WlPrimarySelectionReader>());
    else
        platform::install<platform::SelectionReader>(std::make_shared<PrimarySelectionReader>());

    if (routes.typing == Routes::Typing::virtualKeyboard)
        platform::install<platform::SyntheticInput>(std::make_shared<WtypeInput>(routes.paste == Routes::Paste::virtualKeyboard));
    else if (routes.paste == Routes::Paste::mutterRemoteDesktop && mutter)
        platform::install<platform::SyntheticInput>(std::make_shared<MutterInput>(mutter));
    else if (routes.paste == Routes::Paste::remoteDesktopPortal)
        // KDE: the session (and its permission dialog) starts at the first paste.
        platform::install<platform::SyntheticInput>(std::make_shared<PortalInput>(std::make_shared<PortalRemoteDesktop>()));
    else
        platform::install<platform::SyntheticInput>(std::make_shared<XTestSyntheticInput>());
    if (routes.hotkeys == Routes::Hotkeys::x11Grab)
        platform::install<platform::HotkeyGrabber>(std::make_shared<X11HotkeyGrabber>());
    else if (routes.hotkeys == Routes::Hotkeys::shortcutsPortal)
        platform::install<platform::HotkeyGrabber>(std::make_shared<PortalHotkeys>());
    else
        platform::install<platform::HotkeyGrabber>(std::make_shared<DesktopBindingHotkeys>(routes.bindingsOnPressOnly));
    if (routes.hotkeys == Routes::Hotkeys::x11Grab)
        platform::install<platform::InputTrust>(std::make_shared<XTestTrust>());
    else
        platform::install<platform::InputTrust>(std::make_shared<RouteTrust>(routes));
}

}  // namespace

void installLinuxPlatform() {
    platform::install<platform::SecretStore>(std::make_shared<LibsecretStore>());
    platform::install<platform::MicrophoneAccess>(std::make_shared<PulseMicrophoneAccess>());
    platform::install<platform::RouteWatcher>(std::make_shared<NetlinkRouteWatcher>());
    platform::install<platform::DesktopLinks>(std::make_shared<XdgDesktopLinks>());
    platform::install<platform::AudioCapture>(
        std::make_shared<platform::SharedCaptureStream>(std::make_unique<PulseSampleSource>()));
    installDesktopRoutes();
    platform::install<platform::SpeechRecognizer>(std::make_shared<PocketSphinxRecognizer>());
    platform::install<platform::WindowStates>(std::make_shared<X11WindowStates>());
}

void uninstallLinuxPlatform() {
    // Services that hold Qt objects (socket notifiers, the clipboard's connections) must go
    // while the application object still exists.
    platform::install<platform::HotkeyGrabber>(nullptr);
    platform::install<platform::SelectionReader>(nullptr);
    platform::install<platform::Clipboard>(nullptr);
    platform::install<platform::SyntheticInput>(nullptr);
    platform::install<platform::AudioCapture>(nullptr);
    platform::install<platform::DesktopLinks>(nullptr);
}
