#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Where a long take's piece ends, so that whisper.cpp hears each piece in one 30-second window
// of its own. From its 25th second on, a piece ends at the first pause (the quietest 200 ms of
// the stretch since then, when that is quiet beside the speech around it); one that reaches
// 29.5 s without a pause ends at the quietest 200 ms of its last 4.5 s, so that the cut still
// lands between words. Pure functions over 16 kHz samples.
namespace PieceCut {

inline constexpr std::size_t sampleRate = 16000;
// A piece may end from here on...
inline constexpr std::size_t earliest = 25 * sampleRate;
// ...and ends by here, with room to spare before whisper.cpp's 30 s window is full.
inline constexpr std::size_t latest = 29 * sampleRate + sampleRate / 2;
// The speech the quiet is measured against: the piece from here on.
inline constexpr std::size_t context = 20 * sampleRate;
// A stretch is a pause when it is this many times quieter than the loudest 200 ms around it
// (30 dB)...
inline constexpr std::int64_t quieterBy = 1000;
// ...or when it is near silence on its own (below -55 dBFS over 200 ms).
inline constexpr std::int64_t silentEnergy = 10'900'000;

// Where the piece ends, as an offset from its first sample, or nothing while it goes on.
// `tail` holds the piece's samples from offset `tailStart` (at most `context`) up to now.
std::optional<std::size_t> cut(std::span<const std::int16_t> tail, std::size_t tailStart);

}  // namespace PieceCut
