#pragma once

#include <QList>
#include <QString>
#include <optional>

// The six speech-to-text engines, in the fixed order in which they are scanned and listed.
// The identifier is what settings and history store.
enum class TranscriptionEngineKind { systemSpeech, whisperLarge, whisperLocal, scribe, whisperCloud, ownServer };

// The job an engine is wanted for.
enum class TranscriptionContext { listen, dictate, rewrite };

namespace EngineKind {

const QList<TranscriptionEngineKind>& allCases();
QString identifier(TranscriptionEngineKind kind);
std::optional<TranscriptionEngineKind> fromIdentifier(const QString& identifier);
// The name a person types on the command line ("system", "whisper-small", …).
QString commandName(TranscriptionEngineKind kind);
// A command-line name, or a stored identifier, which is accepted too.
std::optional<TranscriptionEngineKind> fromCommandName(const QString& name);
QString displayName(TranscriptionEngineKind kind);
QString blurb(TranscriptionEngineKind kind);
// The system recogniser and both Whisper models run on this computer; the others are services
// elsewhere (the user's own server too: it may be anywhere on the network).
bool isLocal(TranscriptionEngineKind kind);
// Every kind, less the system recogniser where the platform has none.
QList<TranscriptionEngineKind> supportedHere();

}  // namespace EngineKind
