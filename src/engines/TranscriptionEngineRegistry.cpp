#include "engines/TranscriptionEngineRegistry.h"

#include "engines/ScribeEngine.h"
#include "engines/SpeechAnalyzerEngine.h"
#include "engines/WhisperCloudEngine.h"
#include "engines/WhisperKitEngine.h"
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
      whisperKitTurbo_(&WhisperKitEngine::shared()) {
    if (platform::installed<platform::SpeechRecognizer>()) appleSpeech_ = &SpeechAnalyzerEngine::shared();
}

TranscriptionEngine* TranscriptionEngineRegistry::engine(TranscriptionEngineKind kind) const {
    switch (kind) {
    case TranscriptionEngineKind::appleSpeech: return appleSpeech_;
    case TranscriptionEngineKind::whisperKitTurbo: return whisperKitTurbo_;
    case TranscriptionEngineKind::whisperLocal: return local_;
    case TranscriptionEngineKind::scribe: return scribe_.get();
    case TranscriptionEngineKind::whisperCloud: return whisperCloud_.get();
    }
    return nullptr;
}
