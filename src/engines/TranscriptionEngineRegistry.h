#pragma once

#include "engines/TranscriptionEngine.h"

#include <memory>

class ScribeEngine;
class WhisperCloudEngine;
class WhisperLocalEngine;
class LargeWhisperEngine;
class SystemSpeechEngine;

// One engine per kind, created on first use on the main thread. The on-device engines are the
// shared instances, so every view sees the same download and install state.
class TranscriptionEngineRegistry {
public:
    static TranscriptionEngineRegistry& shared();

    // The engine for a kind; null only for the system recogniser where the platform has none.
    TranscriptionEngine* engine(TranscriptionEngineKind kind) const;

    ScribeEngine& scribe() const { return *scribe_; }
    WhisperCloudEngine& whisperCloud() const { return *whisperCloud_; }
    WhisperLocalEngine& local() const { return *local_; }
    LargeWhisperEngine& whisperLarge() const { return *whisperLarge_; }
    SystemSpeechEngine* systemSpeech() const { return systemSpeech_; }

private:
    TranscriptionEngineRegistry();
    std::unique_ptr<ScribeEngine> scribe_;
    std::unique_ptr<WhisperCloudEngine> whisperCloud_;
    WhisperLocalEngine* local_ = nullptr;
    LargeWhisperEngine* whisperLarge_ = nullptr;
    SystemSpeechEngine* systemSpeech_ = nullptr;
};
