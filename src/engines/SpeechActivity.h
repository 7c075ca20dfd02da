#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Where a recording holds speech: voiced sound (a pitch between 70 and 400 Hz) that stands
// out from the recording's own floor. Silence, steady room noise or hum, and a short noise
// such as a cough or a knock hold none. Pure and thread-safe.
namespace SpeechActivity {

inline constexpr int sampleRate = 16000;

// Samples of a 16 kHz mono recording: the speech runs from `from` to `to` (exclusive), with
// the quiet consonants at its edges and a short margin.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
    bool operator==(const Span&) const = default;
};

// Voiced sound shorter than this, in all, is not taken for speech.
inline constexpr double shortestSpeech = 0.12;

// The speech in `samples` (16 kHz mono, full scale ±1), from its first word to its last;
// nothing when there is none.
std::optional<Span> find(const std::vector<float>& samples);

}  // namespace SpeechActivity
