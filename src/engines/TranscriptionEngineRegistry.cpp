#include "engines/TranscriptionEngineRegistry.h"

#include "engines/ScribeEngine.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/WhisperCloudEngine.h"
#include "engines/LargeWhisperEngine.h"
#include "engines/WhisperLocalEngine.h"
#include "platform/Seam.h"
#include "platform/SpeechRecognizer.h"

TranscriptionEngineRegistry& TranscriptionEngineRegistry::shared() {
    static TranscriptionEngineRegistry* registry = new TranscriptionEngineRegistry();
    return *registry;
}

TranscriptionEngineRegistry::TranscriptionEngineRegistry()
    : scribe_(std::make_unique<ScribeEngine>()),
      whisperCloud_(std::make_unique<WhisperCloudEngine>()),
      local_(&WhisperLocalEngine::shared()),
      whisperLarge_(&LargeWhisperEngine::shared()) {
    if (platform::installed<platform::SpeechRecognizer>()) systemSpeech_ = &SystemSpeechEngine::shared();
}

TranscriptionEngine* TranscriptionEngineRegistry::engine(TranscriptionEngineKind kind) const {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return systemSpeech_;
    case TranscriptionEngineKind::whisperLarge: return whisperLarge_;
    case TranscriptionEngineKind::whisperLocal: return local_;
    case TranscriptionEngineKind::scribe: return scribe_.get();
    case TranscriptionEngineKind::whisperCloud: return whisperCloud_.get();
    }
    return nullptr;
}
