/*
 * Supplies real time, waiting and random numbers, and holds the replaceable shared clock behind a
 * mutex.
 */
#include "core/Clock.h"

#include <QCoroTimer>
#include <QTimer>
#include <mutex>

namespace {
std::mutex installMutex;
std::shared_ptr<Clock>& current() {
    static std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    return clock;
}
}

Clock::TimePoint Clock::now() const { return std::chrono::steady_clock::now(); }

QDateTime Clock::wallNow() const { return QDateTime::currentDateTimeUtc(); }

QCoro::Task<void> Clock::sleep(std::chrono::milliseconds duration) {
    // The timer lives in the coroutine's frame, so it lasts through the wait.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(duration);
    co_await timer;
}

double Clock::random() {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return dist(engine_);
}

int Clock::randomInt(int low, int high) {
    if (high <= low) return low;
    const double r = random();
    const int span = high - low + 1;
    // For 1 to 6 the span is 6, so 0.5 gives 1 + 3 = 4. The min keeps the result at 6 if an
    // overriding random() answers 1.0.
    return low + std::min(span - 1, static_cast<int>(r * span));
}

Clock& Clock::shared() {
    std::lock_guard lock(installMutex);
    // The reference does not keep the clock alive; it is valid until install() replaces it.
    return *current();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(installMutex);
    current() = clock ? std::move(clock) : std::make_shared<Clock>();
}
