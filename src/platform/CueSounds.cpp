#include "platform/CueSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::CueSounds {

namespace {

struct Note {
    double hertz;
    double seconds;
};

struct Shape {
    Note first, second;
    double peak;  // of full scale, at full volume
};

Shape shapeOf(Cue cue) {
    switch (cue) {
    case Cue::start: return {{660, 0.050}, {990, 0.070}, 0.5};
    case Cue::stop: return {{990, 0.050}, {660, 0.070}, 0.5};
    case Cue::cancel: return {{330, 0.040}, {247, 0.050}, 0.3};
    }
    return {{660, 0.05}, {660, 0.05}, 0.5};
}

// A rise and a fall of a few milliseconds at the ends, so the cue starts and stops without a
// click; between the notes the pitch steps while the phase runs on.
double envelope(double t, double length) {
    constexpr double attack = 0.006, release = 0.030;
    if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t > length - release) return 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, length - t) / release);
    return 1;
}

}  // namespace

std::vector<std::int16_t> samples(Cue cue, double volume) {
    const Shape shape = shapeOf(cue);
    const double length = shape.first.seconds + shape.second.seconds;
    const auto count = std::size_t(length * sampleRate);
    const double amplitude = std::clamp(volume, 0.0, 1.0) * shape.peak * 32767;
    std::vector<std::int16_t> out(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        const double hertz = t < shape.first.seconds ? shape.first.hertz : shape.second.hertz;
        phase += 2 * std::numbers::pi * hertz / sampleRate;
        // A little of the octave above softens the plain sine into something less like a test tone.
        const double wave = (std::sin(phase) + 0.15 * std::sin(2 * phase)) / 1.15;
        out[i] = std::int16_t(std::lround(amplitude * envelope(t, length) * wave));
    }
    return out;
}

}  // namespace platform::CueSounds
