#pragma once

#include "bot/FaceTextures.h"
#include "bot/face/PixelFace.h"

#include <QDateTime>
#include <span>

// The part of the day by the local hour, which colours the bot's idle moods and emotes.
enum class TimeOfDay { morning, afternoon, evening, night, lateNight };

namespace TimeOfDays {
// morning 6–11, afternoon 12–17, evening 18–22, night 23–1, late night 2–5.
TimeOfDay current(const QDateTime& now);
std::span<const FaceTextures::EyeExpression> emoteEyePool(TimeOfDay time);
std::span<const PixelFace::Face> idleMoodPool(TimeOfDay time);
}  // namespace TimeOfDays
