#pragma once

#include <QKeyCombination>
#include <functional>

namespace platform {

// System-wide key combinations, delivered to this program whatever application has the focus.
// Main thread only; events are delivered on the main thread.
class HotkeyGrabber {
public:
    struct Handlers {
        // A grabbed combination went down (once per hold, however long the key repeats).
        std::function<void(int id)> pressed;
        // Its key came up (whatever happened to the modifiers in between).
        std::function<void(int id)> released;
    };

    enum class Outcome {
        grabbed,
        taken,       // another program holds the combination
        noSuchKey,   // no key of the keyboard makes it
        noDesktop,   // nothing to grab from (no display)
    };

    virtual ~HotkeyGrabber() = default;
    virtual void setHandlers(Handlers handlers) = 0;
    // Grabs `keys` under `id`, replacing what `id` held. On any outcome but `grabbed`, `id`
    // holds nothing and the other grabs are untouched.
    virtual Outcome grab(int id, QKeyCombination keys) = 0;
    virtual void release(int id) = 0;
};

}  // namespace platform
