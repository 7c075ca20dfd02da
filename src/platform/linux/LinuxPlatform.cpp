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

void installLinuxPlatform() {
    platform::install<platform::SecretStore>(std::make_shared<LibsecretStore>());
    platform::install<platform::InputTrust>(std::make_shared<XTestTrust>());
    platform::install<platform::MicrophoneAccess>(std::make_shared<PulseMicrophoneAccess>());
    platform::install<platform::RouteWatcher>(std::make_shared<NetlinkRouteWatcher>());
    platform::install<platform::DesktopLinks>(std::make_shared<XdgDesktopLinks>());
    platform::install<platform::AudioCapture>(
        std::make_shared<platform::SharedCaptureStream>(std::make_unique<PulseSampleSource>()));
    platform::install<platform::SyntheticInput>(std::make_shared<XTestSyntheticInput>());
    platform::install<platform::Clipboard>(std::make_shared<QtClipboard>());
    platform::install<platform::SelectionReader>(std::make_shared<PrimarySelectionReader>());
    platform::install<platform::HotkeyGrabber>(std::make_shared<X11HotkeyGrabber>());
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
