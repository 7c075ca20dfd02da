#pragma once

#include "core/Clock.h"

#include <QDateTime>
#include <deque>
#include <optional>
#include <random>

// A clock for the bot's tests: time moves only when told, the calendar shows a chosen local
// time, and random() answers queued values first, then a fixed value or a seeded sequence.
class ManualClock : public Clock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(t))); }
    QDateTime wallNow() const override { return wall; }
    double random() override {
        if (queued.empty()) {
            if (seeded) return std::uniform_real_distribution<double>(0, 1)(*seeded);
            return fallback;
        }
        const double r = queued.front();
        queued.pop_front();
        return r;
    }
    void advance(double seconds) { t += seconds; }

    double t = 1000;
    QDateTime wall = QDateTime(QDate(2026, 3, 4), QTime(14, 0));
    std::deque<double> queued;
    double fallback = 0.5;
    std::optional<std::mt19937_64> seeded;  // when set, answers after the queue instead of fallback
};
