#pragma once

#include "core/Error.h"

#include <QString>
#include <cstdint>

// A structural check of a whisper.cpp model file, done before whisper.cpp sees it: whisper.cpp
// trusts its input, and a file cut short or damaged can make it abort, hang or run on garbage.
namespace WhisperModelCheck {

struct Shape {
    std::int32_t nVocab = 0, nAudioCtx = 0, nAudioState = 0, nAudioHead = 0, nAudioLayer = 0;
    std::int32_t nTextCtx = 0, nTextState = 0, nTextHead = 0, nTextLayer = 0, nMels = 0, ftype = 0;
    std::int64_t tensorCount = 0;

    // Vocabularies of 51865 and more carry the language tokens.
    bool isMultilingual() const { return nVocab >= multilingualVocabulary; }
    // large-v3 and its turbo: 128 mel bins and a vocabulary of 51866.
    bool isLargeV3Family() const { return nMels == largeV3Mels && nVocab == largeV3Vocabulary; }

    static constexpr std::int32_t multilingualVocabulary = 51865;
    static constexpr std::int32_t largeV3Vocabulary = 51866;
    static constexpr std::int32_t largeV3Mels = 128;
};

// Walks the whole file: the magic, the 11 hyper-parameters, the mel filters, the vocabulary
// and every tensor header with its data. Whisper comes in two families: 80 mel bins with the
// vocabularies of 51864 (English only) or 51865, and large-v3's 128 mel bins with 51866.
// Refuses anything that is not exactly a model whose tensors whisper.cpp expects, ending where
// the last tensor ends.
Result<Shape> inspect(const QString& path);

}  // namespace WhisperModelCheck
