// Any file handed to an engine, decoded the way the engines decode it: libsndfile reads it
// (WAV, FLAC, Ogg, MP3…), then it is mixed to mono and resampled to 16 kHz. A file either
// decodes to samples or fails with a sentence.
#include "FuzzSupport.h"
#include "engines/AudioPCMDecoder.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch("take.audio", data, size);
    const auto samples = AudioPCMDecoder::monoFloat(path, 16000.0);
    if (!samples) FUZZ_CHECK(!samples.error().message.isEmpty(), "a failure says why");
    return 0;
}
