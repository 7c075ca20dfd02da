// The check every whisper.cpp model file passes before whisper.cpp loads it. What it accepts
// must be a model whose shape whisper.cpp expects.
#include "FuzzSupport.h"
#include "engines/WhisperModelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::writeScratch("model.bin", data, size);
    const auto shape = WhisperModelCheck::inspect(path);
    if (shape) {
        FUZZ_CHECK(shape->nAudioCtx == 1500 && shape->nAudioState == shape->nTextState, "an accepted model has whisper's shape");
        FUZZ_CHECK(shape->nMels == 80 || shape->isLargeV3Family(), "an accepted model belongs to a known family");
        FUZZ_CHECK(shape->tensorCount == 7 + 15 * qint64(shape->nAudioLayer) + 4 + 24 * qint64(shape->nTextLayer),
                   "an accepted model has every tensor its layers need");
    } else {
        FUZZ_CHECK(!shape.error().message.isEmpty(), "a refusal says why");
    }
    return 0;
}
