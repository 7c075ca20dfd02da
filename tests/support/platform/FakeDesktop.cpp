/*
 * Hands each fake to `desktop` in the constructor, most as the same pointer the test holds; the
 * microphone and the clipboard go through a wrapper of their own.
 */
#include "support/platform/FakeDesktop.h"

FakeDesktop::FakeDesktop() {
    desktop.secrets = secrets;
    desktop.microphone = microphoneAccess;
    desktop.routeWatcher = routeWatcher;
    desktop.trust = trust;
    desktop.recognizer = speech;
    desktop.links = links;
    desktop.notifications = notifications;
    desktop.capture = FakeMicrophone::capture(microphone);
    desktop.input = input;
    desktop.clipboard = FakeClipboard::behindSeam(clipboard);
    desktop.selection = selection;
    desktop.hotkeys = hotkeys;
    desktop.sounds = sounds;
}
