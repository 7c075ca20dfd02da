/*
 * Polls a meter on a timer and blends each reading into a level announced only when it changes;
 * stopping hands that level to a fading coroutine, which a later start or stop ends by raising the
 * generation.
 */
#include "platform/LevelMeter.h"

#include "core/Clock.h"

#include <QPointer>
#include <algorithm>

LevelMeter::LevelMeter(QObject* parent) : LevelMeter(Fade{}, parent) {}

LevelMeter::LevelMeter(Fade fade, QObject* parent) : QObject(parent), fade_(fade) {
    timer_.setInterval(sampleIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LevelMeter::sample);
}

double LevelMeter::normalise(float db) { return std::clamp((double(db) - floorDb) / -floorDb, 0.0, 1.0); }

void LevelMeter::start(Meter meter) {
    ++fadeGeneration_;
    meter_ = std::move(meter);
    timer_.start();
}

void LevelMeter::stop() {
    timer_.stop();
    meter_ = nullptr;
    fadeOut(++fadeGeneration_);
}

void LevelMeter::sample() {
    if (!meter_) return;
    const std::optional<float> db = meter_();
    if (db) feed(normalise(*db));
}

// Moves 45% of the way to x: from 0, a steady 1 gives 0.45, then 0.6975.
void LevelMeter::feed(double x) { setLevel(sampleWeight * x + (1 - sampleWeight) * level_); }

void LevelMeter::setLevel(double level) {
    if (level == level_) return;
    level_ = level;
    emit levelChanged();
}

QCoro::Task<void> LevelMeter::fadeOut(quint64 generation) {
    QPointer<LevelMeter> self(this);
    for (int step = 0; step < fade_.steps; ++step) {
        setLevel(level_ * fade_.factor);
        auto pause = Clock::shared().sleep(std::chrono::milliseconds(fade_.stepMs));
        co_await std::move(pause);
        // The object may be destroyed during the sleep, so self is tested before any member is
        // read.
        if (!self || fadeGeneration_ != generation) co_return;
    }
    // Multiplying alone never lands on 0: ten steps of 0.7 leave about 3%.
    setLevel(0);
}
