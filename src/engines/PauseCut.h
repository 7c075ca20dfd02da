#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Where a chunk of listening ends: in the quietest moment of the last stretch before its time,
// so that a word said across that time is not cut in two. Pure functions over the samples.
namespace PauseCut {

// How far back from its time a chunk may end, in samples at 16 kHz (1.5 s).
inline constexpr std::size_t windowSamples = 24000;
// Loudness is measured in blocks of 10 ms...
inline constexpr std::size_t blockSamples = 160;
// ...and the cut goes into the quietest run of 20 of them (200 ms).
inline constexpr std::size_t quietBlocks = 20;

// The energy (the sum of the squared samples) of each whole block of `samples`. The blocks end
// with the last sample; a partial block at the front is left out.
std::vector<std::int64_t> blockEnergies(std::span<const std::int16_t> samples);

// The first block of the quietest run of `length` blocks in `energies`, the one with the least
// energy in all; of runs equally quiet, the latest. 0 when there are fewer than `length` blocks.
std::size_t quietestRun(std::span<const std::int64_t> energies, std::size_t length);

// The quietest block of the run of `length` blocks from `first`; of blocks equally quiet, the
// one nearest the run's middle (the later of two as near).
std::size_t quietestBlockIn(std::span<const std::int64_t> energies, std::size_t first, std::size_t length);

// Where to cut `samples`, the stretch before a chunk's time, as an offset into them: the middle
// of the quietest 10 ms of their quietest 200 ms. A pause of 200 ms or more is cut in its middle
// part, a shorter one inside it. The end of `samples` when they are shorter than 200 ms.
std::size_t cutOffset(std::span<const std::int16_t> samples);

}  // namespace PauseCut
