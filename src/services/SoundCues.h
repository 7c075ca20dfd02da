#pragma once

#include "platform/CueSounds.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>

namespace platform {
class SoundPlayer;
}

// Susso's cues as the user set them: on or off under "sounds" (off unless set: a start cue
// is silenced out of the take, and words said over it with it), at the volume
// under "soundVolume" (0…100, 40 unless set). Read at each cue, so a change applies at once.
// Main thread only.
class SoundCues : public QObject {
    Q_OBJECT
public:
    using Cue = platform::CueSounds::Cue;
    static constexpr auto enabledKey = "sounds";
    static constexpr auto volumeKey = "soundVolume";
    static constexpr int defaultVolume = 40;

    static bool enabled();
    static int volume();

    // Plays through `player`; without one (no sound server) every cue is silent.
    explicit SoundCues(std::shared_ptr<platform::SoundPlayer> player, QObject* parent = nullptr);

    // Whether a cue would be heard now.
    bool audible() const;
    // Plays `cue` unless the cues are off; ends once it has been played (at once when off).
    QCoro::Task<void> play(Cue cue);

private:
    const std::shared_ptr<platform::SoundPlayer> player_;
};
