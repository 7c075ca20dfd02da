/*
 * Holds the fixed facts about each engine kind: its identifier, command name, display name, blurb
 * and whether it runs on this computer. Turning text back into a kind searches allCases() with the
 * same functions that produce the text, so the two directions can't drift apart. A new kind
 * therefore needs an entry in that list as well as a case in each switch.
 */
#include "engines/TranscriptionEngineKind.h"

#include "engines/SystemRecognizer.h"
#include "platform/SpeechRecognizer.h"
#include <QCoreApplication>

namespace EngineKind {

// A kind left out of this list can't be found by either name and never shows up in
// supportedHere(), which keeps the order given here.
const QList<TranscriptionEngineKind>& allCases() {
    static const QList<TranscriptionEngineKind> all{
        TranscriptionEngineKind::systemSpeech, TranscriptionEngineKind::whisperLarge,
        TranscriptionEngineKind::whisperLocal, TranscriptionEngineKind::scribe,
        TranscriptionEngineKind::whisperCloud, TranscriptionEngineKind::ownServer};
    return all;
}

// These strings are matched exactly by fromIdentifier() and are separate from the names shown to
// the user. Changing one makes text that holds the old identifier unreadable.
QString identifier(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return QStringLiteral("apple-speech");
    case TranscriptionEngineKind::whisperLarge: return QStringLiteral("whisperkit-turbo");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("whisper-local");
    case TranscriptionEngineKind::scribe: return QStringLiteral("scribe");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("whisper-cloud");
    case TranscriptionEngineKind::ownServer: return QStringLiteral("own-server");
    }
    // Reached only by a value outside the listed cases. With no default label, the compiler can
    // warn when a new kind has no case.
    return {};
}

std::optional<TranscriptionEngineKind> fromIdentifier(const QString& id) {
    for (auto kind : allCases())
        if (identifier(kind) == id) return kind;
    return std::nullopt;
}

QString commandName(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return QStringLiteral("system");
    case TranscriptionEngineKind::whisperLarge: return QStringLiteral("whisper-large");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("whisper-small");
    case TranscriptionEngineKind::scribe: return QStringLiteral("elevenlabs");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("openai");
    case TranscriptionEngineKind::ownServer: return QStringLiteral("server");
    }
    return {};
}

std::optional<TranscriptionEngineKind> fromCommandName(const QString& name) {
    for (auto kind : allCases())
        if (commandName(kind) == name) return kind;
    // Identifiers are accepted as well, after the command names: "openai" matches in the loop,
    // while "whisper-cloud" is found only here. A name that is neither gives nothing.
    return fromIdentifier(name);
}

// Product names stay the same in every language; only the two descriptive names are translated, at
// each call, so they follow the translator installed at that moment.
QString displayName(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech: return QCoreApplication::translate("EngineKind", "System speech");
    case TranscriptionEngineKind::whisperLarge: return QStringLiteral("Whisper large-v3-turbo");
    case TranscriptionEngineKind::whisperLocal: return QStringLiteral("Whisper small.en");
    case TranscriptionEngineKind::scribe: return QStringLiteral("ElevenLabs Scribe");
    case TranscriptionEngineKind::whisperCloud: return QStringLiteral("OpenAI Whisper");
    case TranscriptionEngineKind::ownServer: return QCoreApplication::translate("EngineKind", "Your server");
    }
    return {};
}

QString blurb(TranscriptionEngineKind kind) {
    switch (kind) {
    case TranscriptionEngineKind::systemSpeech:
        return QCoreApplication::translate("EngineKind", "PocketSphinx, from your system's packages. No key, nothing to buy.");
    case TranscriptionEngineKind::whisperLarge:
        return QCoreApplication::translate("EngineKind", "Most accurate on-device. Many languages. Wants a roomy computer.");
    case TranscriptionEngineKind::whisperLocal: return QCoreApplication::translate("EngineKind", "On-device, English only. Light and quick.");
    case TranscriptionEngineKind::scribe: return QCoreApplication::translate("EngineKind", "Cloud. Very accurate. Uses your ElevenLabs key.");
    case TranscriptionEngineKind::whisperCloud: return QCoreApplication::translate("EngineKind", "Cloud. Many languages. Uses your OpenAI key.");
    case TranscriptionEngineKind::ownServer:
        return QCoreApplication::translate("EngineKind", "A Whisper server of your own, on your network or a GPU box.");
    }
    return {};
}

// The user's own server counts as not local, even when it stands on the same network, because the
// recording is handed to a server.
bool isLocal(TranscriptionEngineKind kind) {
    return kind == TranscriptionEngineKind::systemSpeech || kind == TranscriptionEngineKind::whisperLarge ||
           kind == TranscriptionEngineKind::whisperLocal;
}

QList<TranscriptionEngineKind> supportedHere() {
    // Works on a copy, so removing a kind leaves the shared list whole. Unless a recogniser was
    // bound before the call, five of the six kinds remain.
    QList<TranscriptionEngineKind> kinds = allCases();
    if (!SystemRecognizer::isBound()) kinds.removeAll(TranscriptionEngineKind::systemSpeech);
    return kinds;
}

}  // namespace EngineKind
