/*
 * Makes one engine object per kind and maps a kind to its object. The registry owns the engines,
 * so the pointers and references it hands out are good only while it lives.
 */
#include "engines/TranscriptionEngineRegistry.h"

#include "engines/OwnServerEngine.h"
#include "engines/ScribeEngine.h"
#include "engines/ServerSettings.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/WhisperCloudEngine.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"

TranscriptionEngineRegistry::TranscriptionEngineRegistry(WhisperCore& core, platform::SpeechRecognizer* recognizer,
                                                         const APIKeys& keys)
    : scribe_(std::make_unique<ScribeEngine>(keys)),
      whisperCloud_(std::make_unique<WhisperCloudEngine>(keys)),
      ownServer_(std::make_unique<OwnServerEngine>(ServerSettings::transcription(), keys)),
      whisperSmall_(std::make_unique<SmallOnDeviceWhisperEngine>(core)),
      whisperLarge_(std::make_unique<LargeOnDeviceWhisperEngine>(core)) {
    // Without a recogniser systemSpeech_ stays null, and callers of engine() and systemSpeech()
    // must check for that.
    if (recognizer) systemSpeech_ = std::make_unique<SystemSpeechEngine>(*recognizer);
}

// Defined here because unique_ptr needs the complete engine types to delete them, and the header
// only forward-declares them.
TranscriptionEngineRegistry::~TranscriptionEngineRegistry() = default;

TranscriptionEngine* TranscriptionEngineRegistry::engine(TranscriptionEngineKind kind) const {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return systemSpeech_.get();
    case TranscriptionEngineKind::whisperLarge: return whisperLarge_.get();
    case TranscriptionEngineKind::whisperLocal: return whisperSmall_.get();
    case TranscriptionEngineKind::scribe: return scribe_.get();
    case TranscriptionEngineKind::whisperCloud: return whisperCloud_.get();
    case TranscriptionEngineKind::ownServer: return ownServer_.get();
    }
    // Reached only with a value outside the enumeration.
    return nullptr;
}
