#pragma once

#include "core/Clock.h"

#include <chrono>
#include <coroutine>
#include <vector>

// A clock whose time moves only when the test moves it. Sleepers wake in time order as
// advance() passes their waking time, each running on until it waits again.
class VirtualClock : public Clock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::duration_cast<Duration>(elapsed_)); }
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;
    // Moves time on, waking every sleeper due on the way.
    void advance(std::chrono::milliseconds duration);
    // Moves time on in 1 ms steps, letting work on other threads and queued events land
    // between the steps, as a running program would.
    void run(std::chrono::milliseconds duration);
    std::size_t sleepers() const { return sleepers_.size(); }

private:
    struct Sleeper {
        std::chrono::nanoseconds wake;
        std::coroutine_handle<> handle;
    };
    struct Awaiter {
        VirtualClock* clock;
        std::chrono::nanoseconds wake;
        bool await_ready() const noexcept { return wake <= clock->elapsed_; }
        void await_suspend(std::coroutine_handle<> handle) { clock->sleepers_.push_back({wake, handle}); }
        void await_resume() const noexcept {}
    };

    std::chrono::nanoseconds elapsed_{std::chrono::hours(1)};
    std::vector<Sleeper> sleepers_;
};

// Lets the blocking pool finish its work and the events it queued be handled.
void settle();
