#pragma once

#include "engines/TranscriptionEngine.h"

#include <memory>

class ScribeEngine;
class WhisperCloudEngine;
class SmallOnDeviceWhisperEngine;
class LargeOnDeviceWhisperEngine;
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
    SmallOnDeviceWhisperEngine& whisperSmall() const { return *whisperSmall_; }
    LargeOnDeviceWhisperEngine& whisperLarge() const { return *whisperLarge_; }
    SystemSpeechEngine* systemSpeech() const { return systemSpeech_; }

private:
    TranscriptionEngineRegistry();
    std::unique_ptr<ScribeEngine> scribe_;
    std::unique_ptr<WhisperCloudEngine> whisperCloud_;
    SmallOnDeviceWhisperEngine* whisperSmall_ = nullptr;
    LargeOnDeviceWhisperEngine* whisperLarge_ = nullptr;
    SystemSpeechEngine* systemSpeech_ = nullptr;
};
