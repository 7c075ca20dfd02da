#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Susso's own cues, made here rather than read from sound files: soft two-tone chirps, rising
// for a start, falling for a stop, and a low muted blip for a take thrown away.
namespace CueSounds {

enum class Cue { start, stop, cancel };
inline constexpr int sampleRate = 48000;

// The cue's samples at `volume` (0…1; the loudest cue at full volume peaks at half of full
// scale, the cancel blip lower still).
std::vector<std::int16_t> samples(Cue cue, double volume);

}  // namespace CueSounds

}  // namespace platform
