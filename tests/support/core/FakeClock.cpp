/*
 * Keeps simulated time as one elapsed count shared by the calendar, the sleeping coroutines and
 * the stepping methods. sleep() leaves a handle and a waking time in sleepers_, and advance()
 * resumes those that fall due. advanceInSteps() and run() build on advance() and handle queued
 * events between steps.
 */
#include "support/core/FakeClock.h"

#include "core/BlockingPool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

QDateTime FakeClock::wallNow() const {
    return wall_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_ - wallSetAt_).count());
}

void FakeClock::setWall(const QDateTime& wall) {
    wall_ = wall;
    wallSetAt_ = elapsed_;
}

QCoro::Task<void> FakeClock::sleep(std::chrono::milliseconds duration) {
    co_await Awaiter{this, elapsed_ + duration};
}

double FakeClock::random() {
    if (!queued_.empty()) {
        const double r = queued_.front();
        queued_.pop_front();
        return r;
    }
    if (seeded_) return std::uniform_real_distribution<double>(0, 1)(*seeded_);
    return 0.5;
}

void FakeClock::advance(std::chrono::nanoseconds duration) {
    const auto target = elapsed_ + duration;
    for (;;) {
        // The search starts afresh each round because a resumed coroutine may sleep again within
        // the target. Of equal waking times the earliest added wins.
        auto due = std::min_element(sleepers_.begin(), sleepers_.end(),
                                    [](const Sleeper& a, const Sleeper& b) { return a.wake < b.wake; });
        if (due == sleepers_.end() || due->wake > target) break;
        // Copied and erased before resuming, as the coroutine may add to sleepers_ and invalidate
        // due.
        const Sleeper sleeper = *due;
        sleepers_.erase(due);
        elapsed_ = std::max(elapsed_, sleeper.wake);
        sleeper.handle.resume();
    }
    elapsed_ = target;
}

void FakeClock::advance(double seconds) {
    advance(std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
}

void FakeClock::advanceInSteps(double seconds, double step, const Step& eachStep) {
    const auto end = elapsed_ + std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    const auto stride = std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(step));
    // The last step is cut to fit: 0.05 s in steps of 0.02 runs 20, 20 and 10 ms. The stride must
    // be above zero, or end is never reached.
    while (elapsed_ < end) {
        const auto dt = std::min(stride, end - elapsed_);
        if (eachStep) eachStep(std::chrono::duration<double>(dt).count());
        advance(dt);
        QCoreApplication::processEvents();
    }
}

void FakeClock::run(std::chrono::milliseconds duration) {
    for (auto step = std::chrono::milliseconds(0); step < duration; ++step) {
        advance(std::chrono::milliseconds(1));
        settle();
    }
}

void settle() {
    QDeadlineTimer deadline(10'000);
    do {
        QCoreApplication::processEvents();
        if (blockingPool().activeThreadCount() > 0) QThread::usleep(200);
    } while (blockingPool().activeThreadCount() > 0 && !deadline.hasExpired());
    // Handles what the last work queued, then what those handlers posted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
