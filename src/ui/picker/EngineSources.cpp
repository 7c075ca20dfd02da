#include "ui/picker/EngineSources.h"

#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/MachineProfile.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "services/KeyState.h"

namespace {

ModelDownloadState* modelState(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return &SystemSpeechEngine::shared();
    case TranscriptionEngineKind::whisperLarge: return &LargeOnDeviceWhisperEngine::shared();
    case TranscriptionEngineKind::whisperLocal: return &SmallOnDeviceWhisperEngine::shared();
    case TranscriptionEngineKind::scribe:
    case TranscriptionEngineKind::whisperCloud: break;
    }
    return nullptr;
}

}  // namespace

LiveEngineSources::LiveEngineSources(QObject* parent) : EngineSources(parent), kinds_(EngineKind::supportedHere()) {
    for (TranscriptionEngineKind kind : kinds_) {
        ModelDownloadState* state = modelState(kind);
        if (!state) continue;
        connect(state, &ModelDownloadState::downloadProgressChanged, this, &EngineSources::changed);
        connect(state, &ModelDownloadState::lastErrorChanged, this, &EngineSources::changed);
        connect(state, &ModelDownloadState::isModelInstalledChanged, this, &EngineSources::changed);
        if (kind == TranscriptionEngineKind::systemSpeech)
            connect(&SystemSpeechEngine::shared(), &SystemSpeechEngine::localeSupportedChanged, this, &EngineSources::changed);
    }
    KeyState& keys = KeyState::shared();
    connect(&keys, &KeyState::elevenLabsSetChanged, this, &EngineSources::changed);
    connect(&keys, &KeyState::openAISetChanged, this, &EngineSources::changed);
}

QList<TranscriptionEngineKind> LiveEngineSources::kinds() const { return kinds_; }

TranscriptionEngineKind LiveEngineSources::recommended() const { return MachineProfile::current().recommendedEngine(); }

QString LiveEngineSources::machineSummary() const { return MachineProfile::current().summary(); }

EngineFacts LiveEngineSources::facts(TranscriptionEngineKind kind) const {
    EngineFacts facts;
    switch (kind) {
    case TranscriptionEngineKind::scribe: facts.keySet = KeyState::shared().elevenLabsSet(); return facts;
    case TranscriptionEngineKind::whisperCloud: facts.keySet = KeyState::shared().openAISet(); return facts;
    default: break;
    }
    const ModelDownloadState* state = modelState(kind);
    facts.installed = state->isModelInstalled();
    facts.progress = state->downloadProgress();
    facts.error = state->lastError();
    if (kind == TranscriptionEngineKind::systemSpeech) facts.localeSupported = SystemSpeechEngine::shared().localeSupported();
    return facts;
}

void LiveEngineSources::installModel(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: SystemSpeechEngine::shared().installModel(); break;
    case TranscriptionEngineKind::whisperLarge: LargeOnDeviceWhisperEngine::shared().installModel(); break;
    case TranscriptionEngineKind::whisperLocal: SmallOnDeviceWhisperEngine::shared().installModel(); break;
    default: break;
    }
}

void LiveEngineSources::cancelDownload(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: SystemSpeechEngine::shared().cancelDownload(); break;
    case TranscriptionEngineKind::whisperLarge: LargeOnDeviceWhisperEngine::shared().cancelDownload(); break;
    case TranscriptionEngineKind::whisperLocal: SmallOnDeviceWhisperEngine::shared().cancelDownload(); break;
    default: break;
    }
}

void LiveEngineSources::deleteModel(TranscriptionEngineKind kind) {
    // The system's language files are never deleted from here.
    switch (kind) {
    case TranscriptionEngineKind::whisperLarge: LargeOnDeviceWhisperEngine::shared().deleteModel(); break;
    case TranscriptionEngineKind::whisperLocal: SmallOnDeviceWhisperEngine::shared().deleteModel(); break;
    default: break;
    }
}
