/*
 * Turns a stretch of samples into energies per 10 ms block, slides a 200 ms window over them to
 * find the quietest run, then picks one block inside that run and cuts at its centre. cutOffset
 * drives the steps; the other functions work on block indices, and it converts the result back
 * into a sample offset. All sums are integers, so ties are exact and settled by rule.
 */
#include "engines/PauseCut.h"

namespace PauseCut {

// The remainder is skipped at the front, so the blocks line up with the end of the samples. With
// 24100 samples, lead is 100 and 150 blocks follow.
std::vector<std::int64_t> blockEnergies(std::span<const std::int16_t> samples) {
    const std::size_t lead = samples.size() % blockSamples;
    std::vector<std::int64_t> energies(samples.size() / blockSamples, 0);
    for (std::size_t i = lead; i < samples.size(); ++i) {
        // Squares are summed in 64 bits: a single full-scale block reaches 160 × 32768², about
        // 1.7e11, far beyond 32 bits.
        const std::int64_t v = samples[i];
        energies[(i - lead) / blockSamples] += v * v;
    }
    return energies;
}

std::size_t quietestRun(std::span<const std::int64_t> energies, std::size_t length) {
    if (length == 0 || energies.size() < length) return 0;
    // Integer sums, so runs equally quiet compare equal and the latest wins.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum += energies[i];
    std::int64_t least = sum;
    std::size_t best = 0;
    // The window moves by adding the block that enters and subtracting the one that leaves. For
    // energies 4, 1, 1, 4 and length 2 the sums are 5, 2, 5, so the answer is 1.
    for (std::size_t first = 1; first + length <= energies.size(); ++first) {
        sum += energies[first + length - 1] - energies[first - 1];
        if (sum <= least) {
            least = sum;
            best = first;
        }
    }
    return best;
}

std::size_t quietestBlockIn(std::span<const std::int64_t> energies, std::size_t first, std::size_t length) {
    // Distances from the run's middle, doubled to stay whole.
    const auto distance = [&](std::size_t block) {
        // Block b has its centre at b + ½, so doubling gives 2b + 1. For a run of 20 from 0 the
        // middle is 20; blocks 9 and 10 give 19 and 21, both at distance 1, and the later one
        // wins.
        const auto twice = std::int64_t(2 * block + 1), middle = std::int64_t(2 * first + length);
        return twice > middle ? twice - middle : middle - twice;
    };
    std::size_t best = first;
    for (std::size_t block = first + 1; block < first + length && block < energies.size(); ++block) {
        if (energies[block] < energies[best] || (energies[block] == energies[best] && distance(block) <= distance(best))) best = block;
    }
    return best;
}

std::size_t cutOffset(std::span<const std::int16_t> samples) {
    const std::vector<std::int64_t> energies = blockEnergies(samples);
    if (energies.size() < quietBlocks) return samples.size();
    const std::size_t lead = samples.size() % blockSamples;
    const std::size_t block = quietestBlockIn(energies, quietestRun(energies, quietBlocks), quietBlocks);
    // The block index counts from after the skipped front, so lead is added back. For 24000 silent
    // samples the run starts at block 130, block 140 is chosen and the cut falls at 140 × 160 + 80
    // = 22480.
    return lead + block * blockSamples + blockSamples / 2;
}

}  // namespace PauseCut
