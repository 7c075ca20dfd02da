/*
 * Hands one reading's result to whoever awaits it: the first settle() counts, later ones are
 * ignored, and text() suspends only while unsettled.
 */
#include "dictation/PendingSelection.h"

#include <QCoro/QCoroSignal>

void PendingSelection::settle(std::optional<QString> text) {
    if (settled_) return;
    text_ = std::move(text);
    settled_ = true;
    emit settled();
}

QCoro::Task<std::optional<QString>> PendingSelection::text() {
    if (!settled_) {
        auto settling = qCoro(this, &PendingSelection::settled);
        co_await std::move(settling);
    }
    co_return text_;
}
