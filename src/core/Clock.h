#pragma once

#include <QDateTime>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <random>

// Time and chance for the whole program. Code that waits, reads the time or picks at random
// asks Clock::shared(), so a test can install a clock that runs half an hour in a millisecond
// and a random source that answers a chosen sequence.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;

    // Monotonic time, for intervals and animation.
    virtual TimePoint now() const;
    // Seconds on the monotonic clock, the form animation code works in.
    double seconds() const { return std::chrono::duration<double>(now().time_since_epoch()).count(); }
    // Calendar time, for time stamps and file ages.
    virtual QDateTime wallNow() const;
    // Suspends the calling coroutine on the main thread's event loop.
    virtual QCoro::Task<void> sleep(std::chrono::milliseconds duration);
    // A uniform number in [0, 1).
    virtual double random();
    // A uniform integer in [low, high].
    int randomInt(int low, int high);

    static Clock& shared();
    // Replaces the shared clock; pass nullptr to return to the real one.
    static void install(std::shared_ptr<Clock> clock);

private:
    std::mt19937_64 engine_{std::random_device{}()};
};
