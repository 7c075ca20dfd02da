/*
 * Looks for the place to end a piece by comparing block energies. The search window runs from
 * `earliest` to at most `latest`, while loudness is measured over the whole tail, so speech before
 * the window counts too. The result is an offset from the piece's start, not from the tail's.
 */
#include "dictation/PieceCut.h"

#include "engines/PauseCut.h"

#include <algorithm>
#include <vector>

namespace PieceCut {

namespace {

// The energy of the loudest run of `length` blocks.
std::int64_t loudestRun(std::span<const std::int64_t> energies, std::size_t length) {
    if (energies.size() < length) return 0;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum += energies[i];
    std::int64_t most = sum;
    // Slides the sum by one block: the new one is added and the oldest taken off.
    for (std::size_t first = 1; first + length <= energies.size(); ++first) {
        sum += energies[first + length - 1] - energies[first - 1];
        most = std::max(most, sum);
    }
    return most;
}

}  // namespace

std::optional<std::size_t> cut(std::span<const std::int16_t> tail, std::size_t tailStart) {
    const std::size_t length = tailStart + tail.size();
    const std::size_t run = PauseCut::quietBlocks * PauseCut::blockSamples;
    if (tailStart > earliest || length < earliest + run) return std::nullopt;
    const std::span<const std::int16_t> window = tail.subspan(earliest - tailStart, std::min(length, latest) - earliest);
    const std::vector<std::int64_t> energies = PauseCut::blockEnergies(window);
    const std::size_t first = PauseCut::quietestRun(energies, PauseCut::quietBlocks);
    std::int64_t quiet = 0;
    for (std::size_t block = first; block < first + PauseCut::quietBlocks; ++block) quiet += energies[block];
    const std::int64_t loud = loudestRun(PauseCut::blockEnergies(tail), PauseCut::quietBlocks);
    // A quiet sum of 20,000,000 is above silentEnergy, so it needs a loud sum of at least
    // 20,000,000,000 to be a pause.
    const bool pause = quiet <= silentEnergy || quiet * quieterBy <= loud;
    if (!pause && length < latest) return std::nullopt;
    // The blocks are counted from the window's end, so leftover samples at its front are skipped;
    // the cut lands mid-block.
    const std::size_t lead = window.size() % PauseCut::blockSamples;
    const std::size_t block = PauseCut::quietestBlockIn(energies, first, PauseCut::quietBlocks);
    return earliest + lead + block * PauseCut::blockSamples + PauseCut::blockSamples / 2;
}

}  // namespace PieceCut
