#pragma once

#include "core/Clock.h"

#include <QDateTime>
#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

// A clock whose time moves only when the test moves it. Sleepers wake in the order they fall
// due as time passes their waking time, each seeing that time and running on until it waits
// again. The calendar starts where the test says (the real one by default) and moves with the
// clock. random() answers queued values first, then a seeded sequence or a fixed value.
class FakeClock : public Clock {
public:
    using Step = std::function<void(double seconds)>;

    explicit FakeClock(QDateTime wall = QDateTime::currentDateTimeUtc()) : wall_(std::move(wall)) {}

    TimePoint now() const override { return TimePoint(std::chrono::duration_cast<Duration>(elapsed_)); }
    QDateTime wallNow() const override;
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;
    double random() override;

    // Moves time on at once, waking every sleeper due on the way.
    void advance(std::chrono::nanoseconds duration);
    void advance(double seconds);
    // Moves time on in steps of `step` seconds, calling `eachStep` (say, to feed the microphone
    // the audio of that step) before the sleepers of each step wake, and handling the events
    // queued meanwhile after each step.
    void advanceInSteps(double seconds, double step = 0.02, const Step& eachStep = {});
    // Moves time on in 1 ms steps, letting work on other threads and queued events land
    // between the steps, as a running program would.
    void run(std::chrono::milliseconds duration);
    std::size_t sleepers() const { return sleepers_.size(); }

    // The calendar shows this time now, and moves on with the clock from here.
    void setWall(const QDateTime& wall);
    // random() answers these first, in order.
    void queueRandom(std::deque<double> values) { queued_ = std::move(values); }
    // Once the queue is empty, random() answers a sequence seeded so, instead of the fixed value.
    void seedRandom(std::uint64_t seed) { seeded_.emplace(seed); }

private:
    struct Sleeper {
        std::chrono::nanoseconds wake;
        std::coroutine_handle<> handle;
    };
    struct Awaiter {
        FakeClock* clock;
        std::chrono::nanoseconds wake;
        bool await_ready() const noexcept { return wake <= clock->elapsed_; }
        void await_suspend(std::coroutine_handle<> handle) { clock->sleepers_.push_back({wake, handle}); }
        void await_resume() const noexcept {}
    };

    std::chrono::nanoseconds elapsed_{std::chrono::seconds(1000)};
    std::vector<Sleeper> sleepers_;
    QDateTime wall_;
    std::chrono::nanoseconds wallSetAt_ = elapsed_;
    std::deque<double> queued_;
    std::optional<std::mt19937_64> seeded_;
};

// Lets the blocking pool finish its work and the events it queued be handled.
void settle();
