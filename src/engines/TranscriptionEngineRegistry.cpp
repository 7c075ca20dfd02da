#include "engines/TranscriptionEngineRegistry.h"

#include "engines/ScribeEngine.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/WhisperCloudEngine.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "platform/Seam.h"
#include "platform/SpeechRecognizer.h"

TranscriptionEngineRegistry::TranscriptionEngineRegistry(WhisperCore& core)
    : scribe_(std::make_unique<ScribeEngine>()),
      whisperCloud_(std::make_unique<WhisperCloudEngine>()),
      whisperSmall_(std::make_unique<SmallOnDeviceWhisperEngine>(core)),
      whisperLarge_(std::make_unique<LargeOnDeviceWhisperEngine>(core)) {
    if (platform::installed<platform::SpeechRecognizer>()) systemSpeech_ = std::make_unique<SystemSpeechEngine>();
}

TranscriptionEngineRegistry::~TranscriptionEngineRegistry() = default;

TranscriptionEngine* TranscriptionEngineRegistry::engine(TranscriptionEngineKind kind) const {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return systemSpeech_.get();
    case TranscriptionEngineKind::whisperLarge: return whisperLarge_.get();
    case TranscriptionEngineKind::whisperLocal: return whisperSmall_.get();
    case TranscriptionEngineKind::scribe: return scribe_.get();
    case TranscriptionEngineKind::whisperCloud: return whisperCloud_.get();
    }
    return nullptr;
}
