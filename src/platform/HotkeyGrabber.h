#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <functional>

namespace platform {

// System-wide key combinations, delivered to this program whatever application has the focus.
// Main thread only; events are delivered on the main thread.
class HotkeyGrabber {
public:
    enum class Outcome {
        grabbed,
        taken,       // another program holds the combination
        noSuchKey,   // no key of the keyboard makes it
        noDesktop,   // nothing to grab from (no display)
        byDesktop,   // the desktop grants no grabs: its own key bindings call `susso press NAME`
        byDesktopOnPress,  // the same, with bindings that fire on press only: `susso toggle NAME`
    };

    struct Handlers {
        // A grabbed combination went down (once per hold, however long the key repeats).
        std::function<void(int id)> pressed;
        // Its key came up (whatever happened to the modifiers in between), or its grab was
        // released or replaced while the key was down.
        std::function<void(int id)> released;
        // A grab that ended by itself, after the keyboard changed (the key moved onto a
        // combination another program holds): `id` holds nothing now.
        std::function<void(int id, Outcome why)> lost;
    };

    // A hotkey as the desktop may show it in its own shortcut settings.
    struct Name {
        QString name;         // "pasteDictate"
        QString description;  // "Dictate at the cursor"
    };

    virtual ~HotkeyGrabber() = default;
    // The hotkeys by id, given before the first grab; for desktops that bind shortcuts by name.
    virtual void setNames(const QList<Name>& byId) { (void)byId; }
    virtual void setHandlers(Handlers handlers) = 0;
    // Grabs `keys` under `id`, replacing what `id` held. On any outcome but `grabbed`, `id`
    // holds nothing and the other grabs are untouched.
    virtual Outcome grab(int id, QKeyCombination keys) = 0;
    // Lets go of what `id` holds. A hold of its key in progress ends: `released` is called
    // for it now, and the key's real release later is not reported.
    virtual void release(int id) = 0;
};

}  // namespace platform
