#include "platform/linux/LinuxPlatform.h"

#include "platform/Seam.h"
#include "platform/linux/LibsecretStore.h"
#include "platform/linux/NetlinkRouteWatcher.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/XTestTrust.h"
#include "platform/linux/XdgDesktopLinks.h"

void installLinuxPlatform() {
    platform::install<platform::SecretStore>(std::make_shared<LibsecretStore>());
    platform::install<platform::InputTrust>(std::make_shared<XTestTrust>());
    platform::install<platform::MicrophoneAccess>(std::make_shared<PulseMicrophoneAccess>());
    platform::install<platform::RouteWatcher>(std::make_shared<NetlinkRouteWatcher>());
    platform::install<platform::DesktopLinks>(std::make_shared<XdgDesktopLinks>());
    platform::install<platform::SpeechRecognizer>(std::make_shared<PocketSphinxRecognizer>());
}
