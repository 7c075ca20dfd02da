#pragma once

#include "platform/AudioCapture.h"
#include "platform/Clipboard.h"
#include "platform/DesktopLinks.h"
#include "platform/DesktopRoutes.h"
#include "platform/HotkeyGrabber.h"
#include "platform/InputTrust.h"
#include "platform/MicrophoneAccess.h"
#include "platform/Notifications.h"
#include "platform/RouteWatcher.h"
#include "platform/SecretStore.h"
#include "platform/SelectionReader.h"
#include "platform/SoundPlayer.h"
#include "platform/SpeechRecognizer.h"
#include "platform/SyntheticInput.h"
#include "platform/WindowStates.h"

#include <memory>
#include <optional>

namespace platform {

// The desktop's services for one run of the program, as one backend builds them: the Linux one
// (platform/linux/LinuxPlatform) or the tests' fake (tests/support/platform/FakeDesktop). The
// composition root holds it and hands each object the services it uses. Every service is there
// but those said to be optional. Shared pointers, so that work handed to another thread keeps
// the service it uses alive to its end.
//
// The members go in the reverse of their order here. The last ones hold Qt objects (socket
// notifiers, the clipboard's connections), so they go first, while the application object
// still exists.
struct Desktop {
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<MicrophoneAccess> microphone;
    std::shared_ptr<RouteWatcher> routeWatcher;
    std::shared_ptr<InputTrust> trust;
    // The system's speech recogniser; none where the computer has no system speech.
    std::shared_ptr<SpeechRecognizer> recognizer;
    // Window states the toolkit lacks; none where windows need no help with them.
    std::shared_ptr<WindowStates> windowStates;
    // How each service is reached in this session; none where no session was looked at.
    std::optional<DesktopRoutes> routes;
    std::shared_ptr<DesktopLinks> links;
    std::shared_ptr<Notifications> notifications;
    // The speakers for Susso's cues; none where no sound server answers (the cues stay silent).
    std::shared_ptr<SoundPlayer> sounds;
    std::shared_ptr<AudioCapture> capture;
    std::shared_ptr<SyntheticInput> input;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<SelectionReader> selection;
    std::shared_ptr<HotkeyGrabber> hotkeys;
};

}  // namespace platform
