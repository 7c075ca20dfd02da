#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What the services answer, read without the network: the clients hand each reply's body here,
// so a reply is read the same way wherever it arrives from.
namespace ServiceReplies {

// ElevenLabs' transcription: its "text", trimmed; where the reply says the speech was English,
// only the Latin script is kept. Fails with ScribeClient's sentences when the body is not a JSON
// object or has no text.
Result<QString> scribeText(const QByteArray& body);

// Keeps Latin letters, punctuation and common symbols; drops every other script, then folds
// runs of spaces and trims.
QString keepLatinScript(const QString& text);

// The "text" of an OpenAI-shaped transcription in JSON ({"text": …}), trimmed; nothing when the
// body has no such text.
std::optional<QString> jsonText(const QByteArray& body);

// The content of the first choice of a chat completion; nothing when the reply has not OpenAI's
// shape.
std::optional<QString> chatContent(const QByteArray& body);

// The model ids of an OpenAI-shaped model list ({"data": [{"id": …}, …]}), in its order; empty
// ids are left out, and anything else reads as no models.
QStringList modelIds(const QByteArray& body);

// A Content-Range header of the model hub, "bytes 100-199/1000": the first byte and the whole
// size (-1 for "*"); nothing when it is unreadable or names no part of the file.
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray& header);

}  // namespace ServiceReplies
