/*
 * Turns the live state of the engines and keys into the plain facts a picker row is worked out
 * from, and passes the buttons' actions on to the engines. The constructor joins the sources'
 * change signals into the one changed(), which names no engine, so a listener has to call facts()
 * again for the rows it shows. Apart from the list of kinds taken at construction no state is held
 * here: facts() reads the engines and keys afresh at each call. The actions return nothing;
 * progress and errors come back through the same signals.
 */
#include "ui/picker/EngineSources.h"

#include "engines/LargeOnDeviceWhisperEngine.h"
#include "engines/MachineProfile.h"
#include "engines/OwnServerEngine.h"
#include "engines/SystemSpeechEngine.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/TranscriptionEngineRegistry.h"
#include "services/KeyState.h"

// The system engine is held by pointer and may be absent, so null can also come back for
// systemSpeech; the two Whisper engines are references. Callers have to test the result.
ModelDownloadState* LiveEngineSources::modelState(TranscriptionEngineKind kind) const {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return engines_.systemSpeech();
    case TranscriptionEngineKind::whisperLarge: return &engines_.whisperLarge();
    case TranscriptionEngineKind::whisperLocal: return &engines_.whisperSmall();
    case TranscriptionEngineKind::scribe:
    case TranscriptionEngineKind::whisperCloud:
    case TranscriptionEngineKind::ownServer: break;
    }
    return nullptr;
}

LiveEngineSources::LiveEngineSources(TranscriptionEngineRegistry& engines, KeyState& keys, QObject* parent)
    : EngineSources(parent), engines_(engines), keys_(keys), kinds_(EngineKind::supportedHere()) {
    for (TranscriptionEngineKind kind : kinds_) {
        ModelDownloadState* state = modelState(kind);
        // A kind without model files has nothing to follow here; the key and server signals are
        // connected after the loop, whatever kinds are listed.
        if (!state) continue;
        connect(state, &ModelDownloadState::downloadProgressChanged, this, &EngineSources::changed);
        connect(state, &ModelDownloadState::lastErrorChanged, this, &EngineSources::changed);
        connect(state, &ModelDownloadState::isModelInstalledChanged, this, &EngineSources::changed);
        // Language support is a signal of the system engine itself, not of the shared download
        // state. The pointer can't be null here, as state came from it.
        if (kind == TranscriptionEngineKind::systemSpeech)
            connect(engines_.systemSpeech(), &SystemSpeechEngine::localeSupportedChanged, this, &EngineSources::changed);
    }
    connect(&keys_, &KeyState::elevenLabsSetChanged, this, &EngineSources::changed);
    connect(&keys_, &KeyState::openAISetChanged, this, &EngineSources::changed);
    connect(&engines_.ownServer(), &OwnServerEngine::statusChanged, this, &EngineSources::changed);
}

QList<TranscriptionEngineKind> LiveEngineSources::kinds() const { return kinds_; }

TranscriptionEngineKind LiveEngineSources::recommended() const { return MachineProfile::current().recommendedEngine(); }

QString LiveEngineSources::machineSummary() const { return MachineProfile::current().summary(); }

EngineFacts LiveEngineSources::facts(TranscriptionEngineKind kind) const {
    EngineFacts facts;
    switch (kind) {
    case TranscriptionEngineKind::scribe: facts.keySet = keys_.elevenLabsSet(); return facts;
    case TranscriptionEngineKind::whisperCloud: facts.keySet = keys_.openAISet(); return facts;
    case TranscriptionEngineKind::ownServer: {
        const OwnServerEngine& server = engines_.ownServer();
        facts.serverReady = server.status() == OwnServerEngine::Status::ready;
        facts.serverChecking = server.status() == OwnServerEngine::Status::checking;
        // Copied whatever the status; engineRowStatus drops it while the server is ready or being
        // checked.
        facts.error = server.problem();
        return facts;
    }
    default: break;
    }
    const ModelDownloadState* state = modelState(kind);
    // An absent system engine leaves the default facts: not installed, no progress, no error.
    if (!state) return facts;
    facts.installed = state->isModelInstalled();
    facts.progress = state->downloadProgress();
    facts.error = state->lastError();
    if (kind == TranscriptionEngineKind::systemSpeech) facts.localeSupported = engines_.systemSpeech()->localeSupported();
    return facts;
}

// Kinds without model files fall through to the default and do nothing, so a caller need not sort
// them out first.
void LiveEngineSources::installModel(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech:
        if (SystemSpeechEngine* speech = engines_.systemSpeech()) speech->installModel();
        break;
    case TranscriptionEngineKind::whisperLarge: engines_.whisperLarge().installModel(); break;
    case TranscriptionEngineKind::whisperLocal: engines_.whisperSmall().installModel(); break;
    default: break;
    }
}

void LiveEngineSources::cancelDownload(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech:
        if (SystemSpeechEngine* speech = engines_.systemSpeech()) speech->cancelDownload();
        break;
    case TranscriptionEngineKind::whisperLarge: engines_.whisperLarge().cancelDownload(); break;
    case TranscriptionEngineKind::whisperLocal: engines_.whisperSmall().cancelDownload(); break;
    default: break;
    }
}

// Ignoring systemSpeech here matches engineRowStatus, which doesn't mark that row deletable.
void LiveEngineSources::deleteModel(TranscriptionEngineKind kind) {
    // The system's language files are never deleted from here.
    switch (kind) {
    case TranscriptionEngineKind::whisperLarge: engines_.whisperLarge().deleteModel(); break;
    case TranscriptionEngineKind::whisperLocal: engines_.whisperSmall().deleteModel(); break;
    default: break;
    }
}
