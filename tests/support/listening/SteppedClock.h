#pragma once

#include "core/Clock.h"

#include <QCoroSignal>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <functional>

// A clock whose time moves only when a test advances it. Sleepers wake when time passes their
// deadline, in small steps, so coroutines that wait on the clock run in order, at once.
class SteppedClock : public QObject, public Clock {
    Q_OBJECT
public:
    TimePoint now() const override {
        return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(t)));
    }
    QDateTime wallNow() const override { return wallStart.addMSecs(qint64(t * 1000)); }
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override {
        const double wake = t + duration.count() / 1000.0;
        QPointer<SteppedClock> self(this);
        while (self && t < wake - 1e-9) co_await qCoro(this, &SteppedClock::advanced);
    }

    // Moves time on by `seconds` in steps of `step`, calling `eachStep` (say, to feed the
    // microphone the audio of that step) before the sleepers of each step wake.
    void advance(double seconds, double step = 0.02, const std::function<void(double)>& eachStep = {}) {
        const double end = t + seconds;
        while (t < end - 1e-9) {
            const double dt = std::min(step, end - t);
            if (eachStep) eachStep(dt);
            t += dt;
            emit advanced();
            QCoreApplication::processEvents();
        }
    }

    double t = 0;
    QDateTime wallStart = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);

signals:
    void advanced();
};
