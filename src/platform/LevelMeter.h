#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

// The smoothed 0…1 microphone level that the bot and the panel animate with. While sampling it
// reads a meter 30 times a second; when sampling stops it fades out to exactly 0 in ten steps.
class LevelMeter : public QObject {
    Q_OBJECT
public:
    static constexpr double floorDb = -55;
    static constexpr double sampleWeight = 0.45;
    static constexpr double fadeFactor = 0.7;
    static constexpr int fadeSteps = 10;
    static constexpr int fadeStepMs = 40;
    static constexpr int sampleIntervalMs = 33;

    // A reading in dBFS, or nothing when there is no meter to read.
    using Meter = std::function<std::optional<float>()>;

    // How the level falls once sampling stops: `steps` steps of `factor`, one every `stepMs`,
    // then exactly 0.
    struct Fade {
        int steps = fadeSteps;
        double factor = fadeFactor;
        int stepMs = fadeStepMs;
    };

    explicit LevelMeter(QObject* parent = nullptr);
    explicit LevelMeter(Fade fade, QObject* parent = nullptr);

    double level() const { return level_; }
    // −55 dB or less is 0, 0 dB or more is 1, linear between.
    static double normalise(float db);

    // Starts sampling `meter`; a fade-out under way stops where it is.
    void start(Meter meter);
    // Stops sampling and fades out.
    void stop();
    // One reading: the meter's, or a level reported by a live recogniser.
    void sample();
    void feed(double x);

signals:
    void levelChanged();

private:
    void setLevel(double level);
    QCoro::Task<void> fadeOut(quint64 generation);

    Fade fade_;
    Meter meter_;
    QTimer timer_;
    double level_ = 0;
    quint64 fadeGeneration_ = 0;
};
