#include "engines/TranscriptionEngineRegistry.h"

#include "engines/ScribeEngine.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/WhisperCloudEngine.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/SystemRecognizer.h"

TranscriptionEngineRegistry& TranscriptionEngineRegistry::shared() {
    static TranscriptionEngineRegistry* registry = new TranscriptionEngineRegistry();
    return *registry;
}

TranscriptionEngineRegistry::TranscriptionEngineRegistry()
    : scribe_(std::make_unique<ScribeEngine>()),
      whisperCloud_(std::make_unique<WhisperCloudEngine>()),
      whisperSmall_(&SmallOnDeviceWhisperEngine::shared()),
      whisperLarge_(&LargeOnDeviceWhisperEngine::shared()) {
    if (SystemRecognizer::isBound()) systemSpeech_ = &SystemSpeechEngine::shared();
}

TranscriptionEngine* TranscriptionEngineRegistry::engine(TranscriptionEngineKind kind) const {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return systemSpeech_;
    case TranscriptionEngineKind::whisperLarge: return whisperLarge_;
    case TranscriptionEngineKind::whisperLocal: return whisperSmall_;
    case TranscriptionEngineKind::scribe: return scribe_.get();
    case TranscriptionEngineKind::whisperCloud: return whisperCloud_.get();
    }
    return nullptr;
}
