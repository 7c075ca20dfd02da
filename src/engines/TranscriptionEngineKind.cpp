#include "engines/TranscriptionEngineKind.h"

#include "platform/Seam.h"
#include "platform/SpeechRecognizer.h"

namespace EngineKind {

const QList<TranscriptionEngineKind>& allCases() {
    static const QList<TranscriptionEngineKind> all{
        TranscriptionEngineKind::appleSpeech, TranscriptionEngineKind::whisperKitTurbo,
        TranscriptionEngineKind::whisperLocal, TranscriptionEngineKind::scribe,
        TranscriptionEngineKind::whisperCloud};
    return all;
}

QString identifier(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::appleSpeech: return QStringLiteral("apple-speech");
    case TranscriptionEngineKind::whisperKitTurbo: return QStringLiteral("whisperkit-turbo");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("whisper-local");
    case TranscriptionEngineKind::scribe: return QStringLiteral("scribe");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("whisper-cloud");
    }
    return {};
}

std::optional<TranscriptionEngineKind> fromIdentifier(const QString& id) {
    for (auto kind : allCases())
        if (identifier(kind) == id) return kind;
    return std::nullopt;
}

QString displayName(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::appleSpeech: return QStringLiteral("System speech");
    case TranscriptionEngineKind::whisperKitTurbo: return QStringLiteral("Whisper large-v3-turbo");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("Whisper small.en");
    case TranscriptionEngineKind::scribe: return QStringLiteral("ElevenLabs Scribe");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("OpenAI Whisper");
    }
    return {};
}

QString blurb(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::appleSpeech:
        return QStringLiteral("PocketSphinx, from your system's packages. No key, nothing to buy.");
    case TranscriptionEngineKind::whisperKitTurbo:
        return QStringLiteral("Most accurate on-device. Many languages. Wants a roomy computer.");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("On-device, English only. Light and quick.");
    case TranscriptionEngineKind::scribe: return QStringLiteral("Cloud. Very accurate. Uses your ElevenLabs key.");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("Cloud. Many languages. Uses your OpenAI key.");
    }
    return {};
}

bool isLocal(TranscriptionEngineKind kind) {
    return kind == TranscriptionEngineKind::appleSpeech || kind == TranscriptionEngineKind::whisperKitTurbo ||
           kind == TranscriptionEngineKind::whisperLocal;
}

QList<TranscriptionEngineKind> supportedOnThisMac() {
    QList<TranscriptionEngineKind> kinds = allCases();
    if (!platform::installed<platform::SpeechRecognizer>()) kinds.removeAll(TranscriptionEngineKind::appleSpeech);
    return kinds;
}

}  // namespace EngineKind
