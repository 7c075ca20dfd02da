#pragma once

#include "platform/Desktop.h"
#include "support/FakeClipboard.h"
#include "support/FakeHotkeyGrabber.h"
#include "support/FakeMicrophone.h"
#include "support/FakeShellServices.h"
#include "support/FakeSoundPlayer.h"
#include "support/FakeSyntheticInput.h"

#include <memory>

// The seam's fake backend, the same shape as platform/linux's: a fresh fake of every desktop
// service, and `desktop`, which hands them to the objects under test as the Linux backend's
// does. A test drives and reads the fakes through the members named after them, and may put
// another service into `desktop` (the real recogniser, a window-state helper) before handing
// it on. Made per test: nothing is left over from one test to the next.
//
// What stands in for the desktop: a keyring and a microphone in memory (the real shared capture
// stream over a microphone the test feeds), typing allowed, a recogniser without any language
// model, a clipboard, a selection and keys that record what is done to them, hotkeys pressed by
// hand. No session routes were probed and no window-state helper is there.
class FakeDesktop {
public:
    FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    const std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
    const std::shared_ptr<FakeMicrophoneAccess> microphoneAccess = std::make_shared<FakeMicrophoneAccess>();
    const std::shared_ptr<FakeRouteWatcher> routeWatcher = std::make_shared<FakeRouteWatcher>();
    const std::shared_ptr<FakeInputTrust> trust = std::make_shared<FakeInputTrust>();
    const std::shared_ptr<FakeSpeechRecognizer> speech = std::make_shared<FakeSpeechRecognizer>();
    const std::shared_ptr<FakeDesktopLinks> links = std::make_shared<FakeDesktopLinks>();
    const std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    const std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    const std::shared_ptr<FakeSelectionReader> selection = std::make_shared<FakeSelectionReader>();
    const std::shared_ptr<FakeSyntheticInput> input = std::make_shared<FakeSyntheticInput>();
    const std::shared_ptr<FakeHotkeyGrabber> hotkeys = std::make_shared<FakeHotkeyGrabber>();
    const std::shared_ptr<FakeSoundPlayer> sounds = std::make_shared<FakeSoundPlayer>();
    // The microphone behind the desktop's capture, which owns it.
    FakeMicrophone* microphone = nullptr;

    platform::Desktop desktop;
};
