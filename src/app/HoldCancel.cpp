/*
 * Ties the Escape grab to the holds' state: each state change runs `follow`, which grabs or frees
 * the key, and a press runs `keyPressed`, which cancels at once or waits for a second press.
 */
#include "app/HoldCancel.h"

#include "app/HotkeyRegistry.h"
#include "core/Log.h"
#include "services/CancelKey.h"
#include "dictation/HoldFlow.h"

using CancelKey::Mode;
using CancelKey::mode;

HoldCancel::HoldCancel(HotkeyRegistry& hotkeys, QList<HoldFlow*> holds, QObject* parent)
    : QObject(parent), hotkeys_(hotkeys) {
    for (HoldFlow* hold : holds) {
        if (!hold) continue;
        holds_ << hold;
        connect(hold, &HoldFlow::stateChanged, this, &HoldCancel::follow);
    }
    connect(&hotkeys_, &HotkeyRegistry::cancelKeyPressed, this, &HoldCancel::keyPressed);
    follow();
}

void HoldCancel::follow() {
    bool recording = false;
    for (const auto& hold : std::as_const(holds_))
        if (hold && hold->isRecording()) recording = true;
    // A first press counts only within the take it was made in.
    if (!recording) firstPress_.reset();
    // The setting is read at each hold, so a change applies from the next one.
    hotkeys_.setCancelKeyGrabbed(recording && mode() != Mode::off);
}

void HoldCancel::keyPressed() {
    const Mode chosen = mode();
    if (chosen == Mode::off) return;
    if (chosen == Mode::escapeTwice) {
        const Clock::TimePoint now = Clock::shared().now();
        // Presses at 0 and 1500 ms cancel; with 0 and 2300 ms the later one counts as a new first
        // press.
        if (!firstPress_ || now - *firstPress_ > secondPressWithin) {
            firstPress_ = now;
            qCDebug(appLog) << "hold: Escape once; a second press drops the take";
            return;
        }
    }
    cancelHolds();
}

void HoldCancel::cancelHolds() {
    firstPress_.reset();
    bool dropped = false;
    for (const auto& hold : std::as_const(holds_)) {
        if (!hold) continue;
        // Read before `cancel()`, which may end the recording; `cancelled` then goes out once for
        // all holds.
        dropped = dropped || hold->isRecording();
        hold->cancel();
    }
    if (dropped) emit cancelled();
}
