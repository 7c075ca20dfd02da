/*
 * Sends a trimmed transcript to a language model and gives back its answer, or the untouched input
 * when a step on the way yields nothing. clean() checks the text, the setting and the target in
 * turn before it asks, so with the pass off or nowhere to send it, no request is made.
 */
#include "text/TextCleaner.h"

#include "services/APIKeys.h"
#include "core/Settings.h"
#include "text/ChatRoute.h"
#include "text/OpenAIClient.h"
#include "engines/ModelRegistry.h"

const QString TextCleaner::cleanerInstructions = QStringLiteral(
    "You are a transcription post-processor. Receive a raw voice transcript and return a lightly-cleaned version: "
    "add punctuation and capitalization, remove disfluencies (\"um\", \"uh\", \"like\" used as filler, restarts), "
    "but PRESERVE the user's voice, word choice, and intent. Do not rephrase. Do not add content. Do not omit "
    "substantive words. Return ONLY the cleaned text, no preamble.");

QString TextCleaner::openAIPrompt(const QString& transcript) {
    return cleanerInstructions + QStringLiteral("\n\nTRANSCRIPT:\n") + transcript + QStringLiteral("\n\nCLEANED:");
}

QCoro::Task<QString> TextCleaner::clean(QString raw) const {
    const QString text = raw.trimmed();
    // The fallbacks give back raw, spaces at its ends included; the trimmed text is for the
    // prompt.
    if (text.isEmpty()) co_return raw;
    if (!Settings::boolValue(QString::fromLatin1(enabledKey), false)) co_return raw;
    // No on-device language model exists here; the tidy pass goes to OpenAI, or to the
    // user's own server when the rewrite does.
    const auto target = ChatRoute::target(keys_, ModelRegistry::cleanupCandidates());
    if (!target) co_return raw;
    auto asking = OpenAIClient::complete(openAIPrompt(text), *target);
    auto reply = co_await std::move(asking);
    if (!reply) co_return raw;
    const QString cleaned = reply->trimmed();
    // An empty reply counts as a failure: returning it would lose what the user said.
    co_return cleaned.isEmpty() ? raw : cleaned;
}

