#pragma once

#include "core/Error.h"

#include <QString>
#include <vector>

// Any audio file libsndfile reads (WAV, FLAC, Ogg, MP3…) to mono 32-bit float samples at the
// requested rate: channels are averaged, then resampled when the rate differs. Stateless,
// synchronous, callable from any thread.
namespace AudioPCMDecoder {

inline constexpr auto errorDomain = "Susso.AudioPCMDecoder";
enum DecodeErrorCode { converterUnavailable = 1, unsupportedTargetFormat = 2, bufferAllocationFailed = 3, tooLong = 4 };

Error converterUnavailableError(double fromRate, int fromChannels, double toRate, int toChannels);
Error unsupportedTargetFormatError();
Error bufferAllocationFailedError();

Result<std::vector<float>> monoFloat(const QString& path, double targetSampleRate);

// Channel c of frame i at interleaved[i * channels + c]; the mean of every frame's channels.
std::vector<float> downmixToMono(const std::vector<float>& interleaved, int channels);
// Shortest decimal form with a fractional part: 44100 prints as "44100.0".
QString formatRate(double rate);

}  // namespace AudioPCMDecoder
