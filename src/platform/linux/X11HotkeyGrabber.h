#pragma once

#include "platform/HotkeyGrabber.h"

#include <QObject>
#include <QList>
#include <map>

class QSocketNotifier;
typedef struct _XDisplay Display;

// Global hotkeys on X11: passive key grabs on the root window, on a display connection of
// this class's own, read through a socket notifier on the main thread.
//
// Each combination is grabbed once for every state of CapsLock and NumLock, with the modifier
// bits looked up from the server's modifier map. Detectable auto-repeat is asked for, so a held
// key sends presses and one release; the repeated presses are dropped here. A release is
// matched by keycode alone, since the modifiers may come up first.
class X11HotkeyGrabber : public QObject, public platform::HotkeyGrabber {
    Q_OBJECT
public:
    X11HotkeyGrabber();
    ~X11HotkeyGrabber() override;

    void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
    Outcome grab(int id, QKeyCombination keys) override;
    void release(int id) override;

private:
    struct Grab {
        unsigned long keysym = 0;
        unsigned int keycode = 0;
        unsigned int modifiers = 0;
    };
    bool connect();
    void readEvents();
    QList<unsigned int> lockVariants() const;
    void ungrab(const Grab& grab);
    int grabKey(const Grab& grab);
    // After the keyboard map changed (another layout): grabs again the keys that moved.
    void followKeymap();

    Display* display_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, Grab> grabs_;
    std::map<unsigned int, int> held_;  // keycode → id, while the key is down
    Handlers handlers_;
};
