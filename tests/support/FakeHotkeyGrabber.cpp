/*
 * Tracks which id holds which key combination in grabs, and which ids are pressed down in held,
 * and calls the handlers directly from the test's call. An id enters held by press() and leaves it
 * by either release(), so a released report follows only a press.
 */
#include "support/FakeHotkeyGrabber.h"


platform::HotkeyGrabber::Outcome FakeHotkeyGrabber::grab(int id, QKeyCombination keys) {
    // Dropping the id's old grab first lets it take the same keys again. If the new grab is
    // refused, the id is left with none.
    release(id);
    if (takenByOthers.contains(keys) || isGrabbed(keys)) return Outcome::taken;
    grabs[id] = keys;
    return Outcome::grabbed;
}

bool FakeHotkeyGrabber::isGrabbed(QKeyCombination keys) const {
    for (const auto& [id, held] : grabs)
        if (held == keys) return true;
    return false;
}

void FakeHotkeyGrabber::release(int id) {
    grabs.erase(id);
    if (held.erase(id) && handlers_.released) handlers_.released(id);
}

bool FakeHotkeyGrabber::press(QKeyCombination keys) {
    for (const auto& [id, grabbed] : grabs) {
        if (grabbed != keys) continue;
        held.insert(id);
        if (handlers_.pressed) handlers_.pressed(id);
        return true;
    }
    return false;
}

bool FakeHotkeyGrabber::release(QKeyCombination keys) {
    for (const auto& [id, grabbed] : grabs) {
        if (grabbed != keys || !held.erase(id)) continue;
        if (handlers_.released) handlers_.released(id);
        return true;
    }
    return false;
}

bool FakeHotkeyGrabber::lose(QKeyCombination keys, Outcome why) {
    for (const auto& [id, grabbed] : grabs) {
        if (grabbed != keys) continue;
        // Copied because id refers into the map entry that release() erases, and the handler still
        // needs it.
        const int lostId = id;
        release(lostId);
        if (handlers_.lost) handlers_.lost(lostId, why);
        return true;
    }
    return false;
}
