#pragma once

#include "engines/TranscriptionEngine.h"

#include <memory>

class ScribeEngine;
class WhisperCloudEngine;
class OwnServerEngine;
class SmallOnDeviceWhisperEngine;
class LargeOnDeviceWhisperEngine;
class SystemSpeechEngine;
class APIKeys;
class WhisperCore;
namespace platform {
class SpeechRecognizer;
}

// The engines of a run, one per kind, made once by whoever builds the app (or a command) and
// shared by every view and flow, so that each sees the same download and install state. The
// two on-device engines run on the one whisper.cpp core they are given, so they share one
// model in memory; System speech runs on the desktop's recogniser, where there is one; the
// cloud engines use the user's keys; "Your server" reads where it is from the settings. Main thread only; the core, the recogniser and the keys
// must outlive the registry.
class TranscriptionEngineRegistry {
public:
    TranscriptionEngineRegistry(WhisperCore& core, platform::SpeechRecognizer* recognizer, const APIKeys& keys);
    ~TranscriptionEngineRegistry();
    TranscriptionEngineRegistry(const TranscriptionEngineRegistry&) = delete;
    TranscriptionEngineRegistry& operator=(const TranscriptionEngineRegistry&) = delete;

    // The engine for a kind; null only for the system recogniser where the platform has none.
    TranscriptionEngine* engine(TranscriptionEngineKind kind) const;

    ScribeEngine& scribe() const { return *scribe_; }
    WhisperCloudEngine& whisperCloud() const { return *whisperCloud_; }
    OwnServerEngine& ownServer() const { return *ownServer_; }
    SmallOnDeviceWhisperEngine& whisperSmall() const { return *whisperSmall_; }
    LargeOnDeviceWhisperEngine& whisperLarge() const { return *whisperLarge_; }
    SystemSpeechEngine* systemSpeech() const { return systemSpeech_.get(); }

private:
    std::unique_ptr<ScribeEngine> scribe_;
    std::unique_ptr<WhisperCloudEngine> whisperCloud_;
    std::unique_ptr<OwnServerEngine> ownServer_;
    std::unique_ptr<SmallOnDeviceWhisperEngine> whisperSmall_;
    std::unique_ptr<LargeOnDeviceWhisperEngine> whisperLarge_;
    std::unique_ptr<SystemSpeechEngine> systemSpeech_;
};
