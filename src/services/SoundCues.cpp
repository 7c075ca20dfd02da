/*
 * Reads the switch and the volume from the settings for each cue and stays silent unless both, and
 * a player, allow sound.
 */
#include "services/SoundCues.h"

#include "core/Settings.h"
#include "platform/SoundPlayer.h"

#include <algorithm>

bool SoundCues::enabled() { return Settings::boolValue(QString::fromLatin1(enabledKey), false); }

int SoundCues::volume() {
    // A stored 250 counts as 100, and -5 as 0, which audible() treats as silent.
    return std::clamp(Settings::intValue(QString::fromLatin1(volumeKey), defaultVolume), 0, 100);
}

SoundCues::SoundCues(std::shared_ptr<platform::SoundPlayer> player, QObject* parent)
    : QObject(parent), player_(std::move(player)) {}

bool SoundCues::audible() const { return player_ && enabled() && volume() > 0; }

QCoro::Task<void> SoundCues::play(Cue cue) {
    if (!audible()) co_return;
    // The player is shared: it outlives this object's end if the cue is still playing.
    const std::shared_ptr<platform::SoundPlayer> player = player_;
    // Volume 40 becomes 0.4; an integer division would give 0.
    auto playing = player->play(platform::CueSounds::samples(cue, volume() / 100.0), platform::CueSounds::sampleRate);
    co_await std::move(playing);
}
