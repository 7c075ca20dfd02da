#include "platform/linux/X11HotkeyGrabber.h"

#include "platform/linux/X11Keys.h"

#include "core/Log.h"

#include <QSocketNotifier>
#include <QTimer>

#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// Errors of our own display during a grab are collected here rather than ending the program
// (which is what Xlib does with an error nobody handles).
Display* trappedDisplay = nullptr;
int trappedError = 0;
XErrorHandler previousHandler = nullptr;

int trapErrors(Display* display, XErrorEvent* event) {
    if (display == trappedDisplay) {
        if (!trappedError) trappedError = event->error_code;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

// Sends the requests made by `requests` and answers the first error they caused, or 0.
template <class Requests>
int withErrorTrap(Display* display, Requests requests) {
    XSync(display, False);
    trappedDisplay = display;
    trappedError = 0;
    previousHandler = XSetErrorHandler(trapErrors);
    requests();
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
    return trappedError;
}

}  // namespace

X11HotkeyGrabber::X11HotkeyGrabber() = default;

X11HotkeyGrabber::~X11HotkeyGrabber() {
    if (!display_) return;
    delete notifier_;
    for (const auto& [id, grab] : grabs_) ungrab(grab);
    XCloseDisplay(display_);
}

bool X11HotkeyGrabber::connect() {
    if (display_) return true;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    XSelectInput(display_, DefaultRootWindow(display_), KeyPressMask | KeyReleaseMask);
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, &X11HotkeyGrabber::readEvents);
    return true;
}

QList<unsigned int> X11HotkeyGrabber::lockVariants() const {
    const unsigned int numLock = x11keys::modifierMasks(display_).numLock;
    return {0u, LockMask, numLock, LockMask | numLock};
}

void X11HotkeyGrabber::ungrab(const Grab& grab) {
    const Window root = DefaultRootWindow(display_);
    for (unsigned int variant : lockVariants()) XUngrabKey(display_, int(grab.keycode), grab.modifiers | variant, root);
    XFlush(display_);
}

int X11HotkeyGrabber::grabKey(const Grab& grab) {
    const Window root = DefaultRootWindow(display_);
    return withErrorTrap(display_, [&] {
        for (unsigned int variant : lockVariants())
            XGrabKey(display_, int(grab.keycode), grab.modifiers | variant, root, False, GrabModeAsync, GrabModeAsync);
    });
}

void X11HotkeyGrabber::followKeymap() {
    std::vector<int> ended;
    std::vector<std::pair<int, Outcome>> lost;
    for (auto it = grabs_.begin(); it != grabs_.end();) {
        auto& [id, grab] = *it;
        const KeyCode now = XKeysymToKeycode(display_, grab.keysym);
        if (!now || now == grab.keycode) {
            ++it;
            continue;
        }
        ungrab(grab);
        // A hold of the key that moved away gets no release any more: end it here.
        if (held_.erase(grab.keycode)) ended.push_back(id);
        grab.keycode = now;
        if (const int error = grabKey(grab)) {
            ungrab(grab);
            lost.emplace_back(id, error == BadAccess ? Outcome::taken : Outcome::noSuchKey);
            it = grabs_.erase(it);
            continue;
        }
        ++it;
    }
    // Told once the grabs are settled: a handler may grab again.
    const Handlers handlers = handlers_;
    for (int id : ended)
        if (handlers.released) handlers.released(id);
    for (const auto& [id, why] : lost)
        if (handlers.lost) handlers.lost(id, why);
}

platform::HotkeyGrabber::Outcome X11HotkeyGrabber::grab(int id, QKeyCombination keys) {
    release(id);
    if (!connect()) return Outcome::noDesktop;
    const unsigned long keysym = x11keys::keysymForKey(keys.key());
    const KeyCode keycode = keysym ? XKeysymToKeycode(display_, keysym) : 0;
    if (!keycode) return Outcome::noSuchKey;
    const Grab grab{keysym, keycode, x11keys::maskFor(keys.keyboardModifiers(), x11keys::modifierMasks(display_))};
    const int error = grabKey(grab);
    // The syncs may have queued events that the socket will not announce again.
    QTimer::singleShot(0, this, &X11HotkeyGrabber::readEvents);
    if (error) {
        // Some variants may have been granted before the refusal: give them back.
        ungrab(grab);
        return error == BadAccess ? Outcome::taken : Outcome::noSuchKey;
    }
    grabs_[id] = grab;
    return Outcome::grabbed;
}

void X11HotkeyGrabber::release(int id) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    ungrab(it->second);
    // The key's release would no longer reach us: a hold in progress ends now.
    const bool wasHeld = std::erase_if(held_, [id](const auto& held) { return held.second == id; }) > 0;
    grabs_.erase(it);
    if (wasHeld && handlers_.released) {
        const auto released = handlers_.released;
        released(id);
    }
}

void X11HotkeyGrabber::readEvents() {
    if (!display_) return;
    const unsigned int locks = LockMask | x11keys::modifierMasks(display_).numLock;
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request == MappingKeyboard) followKeymap();
            continue;
        }
        if (event.type != KeyPress && event.type != KeyRelease) continue;
        const unsigned int keycode = event.xkey.keycode;
        if (event.type == KeyRelease) {
            auto held = held_.find(keycode);
            if (held == held_.end()) continue;
            const int id = held->second;
            held_.erase(held);
            if (handlers_.released) handlers_.released(id);
            continue;
        }
        if (held_.count(keycode)) continue;  // an auto-repeat of a key already down
        const unsigned int state = event.xkey.state & ~locks;
        for (const auto& [id, grab] : grabs_) {
            if (grab.keycode != keycode || (state & 0xff) != grab.modifiers) continue;
            held_[keycode] = id;
            // The server's time of the key press (its monotonic clock, in ms): the benchmarks
            // measure from it to the take's first sound.
            qCDebug(appLog) << "hotkey: key down at server time" << qulonglong(event.xkey.time);
            if (handlers_.pressed) handlers_.pressed(id);
            break;
        }
    }
}
