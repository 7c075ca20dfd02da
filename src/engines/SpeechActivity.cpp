#include "engines/SpeechActivity.h"

#include <algorithm>
#include <cmath>

namespace SpeechActivity {
namespace {

// Frames of 40 ms every 10 ms; the pitch is looked for at 8 kHz, which is plenty for a voice.
constexpr std::size_t hop = sampleRate / 100;
constexpr std::size_t frameLength = 4 * hop;
constexpr int lowestPitch = 70, highestPitch = 400;
constexpr std::size_t shortestLag = 8000 / highestPitch, longestLag = 8000 / lowestPitch;
// Shorter periods are looked at too, to tell a whistle from a voice.
constexpr std::size_t shortestSearchedLag = 4;
// A frame is voiced when a pitch period repeats it this closely (normalised correlation).
constexpr double voicedCorrelation = 0.55;
// Loud enough to be heard at all, and clearly above the recording's own floor.
constexpr double quietest = -55;
constexpr double aboveFloor = 8;
// Speech keeps its quiet start and end: the span reaches out over the frames above the floor
// next to it, and then this much more.
constexpr std::size_t margin = sampleRate / 4;

double decibels(double meanSquare) { return 10 * std::log10(std::max(meanSquare, 1e-12)); }

// How closely the frame repeats itself one pitch period later, 0 when its period is no
// voice's. The frame is first flattened (a first difference), so that the rumble of room noise,
// which leans on the lowest frequencies, does not pass for a pitch. The period is the shortest
// lag that repeats the frame about as well as any: a whistle or a beep repeats at every
// multiple of its short period too, and is not taken for a low voice.
double periodicity(const std::vector<float>& samples, std::size_t start) {
    std::vector<double> x;
    x.reserve(frameLength / 2);
    double previous = 0;
    for (std::size_t i = start; i + 1 < start + frameLength && i + 1 < samples.size(); i += 2) {
        const double down = 0.5 * (double(samples[i]) + double(samples[i + 1]));
        x.push_back(down - 0.95 * previous);
        previous = down;
    }
    if (x.size() < 2 * longestLag) return 0;
    std::vector<double> correlation(longestLag + 2, 0);
    for (std::size_t lag = shortestSearchedLag - 1; lag <= longestLag + 1; ++lag) {
        double cross = 0, head = 0, tail = 0;
        for (std::size_t i = 0; i + lag < x.size(); ++i) {
            cross += x[i] * x[i + lag];
            head += x[i] * x[i];
            tail += x[i + lag] * x[i + lag];
        }
        correlation[lag] = head > 0 && tail > 0 ? cross / std::sqrt(head * tail) : 0;
    }
    // Peaks of the correlation, not its edges.
    const auto peak = [&](std::size_t lag) { return correlation[lag] > correlation[lag - 1] && correlation[lag] >= correlation[lag + 1]; };
    double best = 0;
    for (std::size_t lag = shortestSearchedLag; lag <= longestLag; ++lag)
        if (peak(lag)) best = std::max(best, correlation[lag]);
    for (std::size_t lag = shortestSearchedLag; lag <= longestLag; ++lag)
        if (peak(lag) && correlation[lag] >= 0.9 * best) return lag >= shortestLag ? best : 0;
    return 0;
}

}  // namespace

std::optional<Span> find(const std::vector<float>& samples) {
    if (samples.size() < frameLength) return std::nullopt;
    const std::size_t frames = (samples.size() - frameLength) / hop + 1;
    std::vector<double> level(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (std::size_t i = f * hop; i < f * hop + frameLength; ++i) sum += double(samples[i]) * samples[i];
        level[f] = decibels(sum / frameLength);
    }
    // The floor: the level the quietest tenth of the recording stays under.
    std::vector<double> sorted = level;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(frames / 10), sorted.end());
    const double floor = sorted[frames / 10];
    const double loudEnough = std::max(quietest, floor + aboveFloor);

    std::vector<bool> loud(frames), voiced(frames);
    std::size_t voicedFrames = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        loud[f] = level[f] > loudEnough;
        voiced[f] = loud[f] && periodicity(samples, f * hop) >= voicedCorrelation;
        voicedFrames += voiced[f];
    }
    if (double(voicedFrames) * hop / sampleRate < shortestSpeech) return std::nullopt;

    std::size_t first = std::find(voiced.begin(), voiced.end(), true) - voiced.begin();
    std::size_t last = frames - 1 - std::size_t(std::find(voiced.rbegin(), voiced.rend(), true) - voiced.rbegin());
    while (first > 0 && loud[first - 1]) --first;
    while (last + 1 < frames && loud[last + 1]) ++last;
    Span span;
    span.from = first * hop > margin ? first * hop - margin : 0;
    span.to = std::min(samples.size(), last * hop + frameLength + margin);
    return span;
}

}  // namespace SpeechActivity
