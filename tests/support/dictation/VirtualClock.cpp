/*
 * Moves a simulated clock forward and resumes the coroutines that fall due. sleep() parks a handle
 * in sleepers_, advance() wakes them, and run() alternates 1 ms advances with settle().
 */
#include "support/dictation/VirtualClock.h"

#include "core/BlockingPool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

QCoro::Task<void> VirtualClock::sleep(std::chrono::milliseconds duration) {
    co_await Awaiter{this, elapsed_ + duration};
}

void VirtualClock::advance(std::chrono::milliseconds duration) {
    const auto target = elapsed_ + duration;
    for (;;) {
        auto due = std::min_element(sleepers_.begin(), sleepers_.end(),
                                    [](const Sleeper& a, const Sleeper& b) { return a.wake < b.wake; });
        if (due == sleepers_.end() || due->wake > target) break;
        // The copy outlives the erase, and the resumed coroutine may add a sleeper, so due is
        // looked up again.
        const Sleeper sleeper = *due;
        sleepers_.erase(due);
        elapsed_ = std::max(elapsed_, sleeper.wake);
        sleeper.handle.resume();
    }
    elapsed_ = target;
}

void VirtualClock::run(std::chrono::milliseconds duration) {
    for (auto step = std::chrono::milliseconds(0); step < duration; ++step) {
        advance(std::chrono::milliseconds(1));
        // Work finished in this step can start new sleeps before time moves on.
        settle();
    }
}

void settle() {
    // After 10 seconds it stops waiting, so a stuck worker cannot hang the test here.
    QDeadlineTimer deadline(10'000);
    do {
        QCoreApplication::processEvents();
        if (blockingPool().activeThreadCount() > 0) QThread::usleep(200);
    } while (blockingPool().activeThreadCount() > 0 && !deadline.hasExpired());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
