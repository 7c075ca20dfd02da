#pragma once

#include "core/Clock.h"

#include <algorithm>
#include <coroutine>
#include <vector>

// A clock whose time jumps when a test says so: sleeps wait until advance() carries the
// time past their end, and then resume at once, in the order they fall due.
class JumpClock : public Clock {
public:
    TimePoint now() const override {
        return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(t_)));
    }

    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override {
        co_await Pending{this, t_ + std::chrono::duration<double>(duration).count()};
    }

    // Moves the time on by that many seconds and wakes every sleep that has ended.
    void advance(double seconds) {
        t_ += seconds;
        for (;;) {
            auto due = std::min_element(waiting_.begin(), waiting_.end(),
                                        [](const Waiter& a, const Waiter& b) { return a.due < b.due; });
            if (due == waiting_.end() || due->due > t_) break;
            const auto handle = due->handle;
            waiting_.erase(due);
            handle.resume();
        }
    }

    int sleepers() const { return int(waiting_.size()); }

private:
    struct Waiter {
        double due;
        std::coroutine_handle<> handle;
    };
    struct Pending {
        JumpClock* clock;
        double due;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { clock->waiting_.push_back({due, handle}); }
        void await_resume() const noexcept {}
    };

    double t_ = 1000;
    std::vector<Waiter> waiting_;
};
