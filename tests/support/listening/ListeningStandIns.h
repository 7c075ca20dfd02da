#pragma once

#include "listening/ListeningEngines.h"
#include "platform/MicrophoneGate.h"

#include <QCoroTimer>
#include <chrono>
#include <functional>
#include <optional>

// The app's listening answers, each replaced by the test where it sets one.
class StandInListeningEngines : public SettingsListeningEngines {
public:
    using SettingsListeningEngines::SettingsListeningEngines;

    std::function<TranscriptionEngine*()> chunks;   // the engine for chunks
    std::function<TranscriptionEngine*()> chosenOne;  // the engine chosen in Settings
    std::function<std::optional<ListenMode>()> forcedMode;
    std::optional<double> interval;

    TranscriptionEngine* forChunks() const override { return chunks ? chunks() : SettingsListeningEngines::forChunks(); }
    TranscriptionEngine* chosen() const override { return chosenOne ? chosenOne() : SettingsListeningEngines::chosen(); }
    ListenMode mode() const override {
        const std::optional<ListenMode> forced = forcedMode ? forcedMode() : std::nullopt;
        return forced ? *forced : SettingsListeningEngines::mode();
    }
    double chunkInterval() const override { return interval ? *interval : SettingsListeningEngines::chunkInterval(); }
};

// The microphone question, answered as the test sets it, on a later turn of the event loop
// when given a delay (as the sound server answers).
class StandInMicrophone : public MicrophoneGate {
public:
    bool allowed = true;
    std::chrono::milliseconds delay{0};

    QCoro::Task<bool> request() override {
        if (delay.count() > 0) {
            auto waiting = QCoro::sleepFor(delay);
            co_await std::move(waiting);
        }
        co_return allowed;
    }
};
