/*
 * Runs the replacements first, so that formatting and tidying work on the words the user wants
 * written. shape() does this part without suspending; process() adds the model's pass, which may
 * suspend, and formats with the default place, as a whole take.
 */
#include "text/WordPipeline.h"

#include "core/Settings.h"
#include "text/Replacements.h"
#include "text/TextCleaner.h"

std::optional<OfflineFormatting::Mode> WordPipeline::formattingFor(TranscriptionEngineKind engine,
                                                                   std::optional<bool> chosen) {
    // When the setting gives no value either, the engine's default holds: full for systemSpeech,
    // nothing for the others. A false, stored or passed in, gives nullopt for both.
    if (!chosen) chosen = Settings::optionalBool(QString::fromLatin1(formatKey));
    if (engine == TranscriptionEngineKind::systemSpeech) {
        if (chosen.value_or(true)) return OfflineFormatting::Mode::full;
        return std::nullopt;
    }
    if (chosen.value_or(false)) return OfflineFormatting::Mode::lineBreaksOnly;
    return std::nullopt;
}

QString WordPipeline::shape(const QString& raw, TranscriptionEngineKind engine, OfflineFormatting::Place place) {
    QString text = Replacements::fromSettings().apply(raw);
    if (const auto mode = formattingFor(engine)) text = OfflineFormatting::apply(text, *mode, place);
    return text;
}

QCoro::Task<QString> WordPipeline::process(QString raw, TranscriptionEngineKind engine,
                                           std::optional<bool> formatting) const {
    QString shaped = Replacements::fromSettings().apply(raw);
    if (const auto mode = formattingFor(engine, formatting)) shaped = OfflineFormatting::apply(shaped, *mode);
    auto tidying = tidy_.clean(shaped);
    QString tidied = co_await std::move(tidying);
    co_return tidied;
}
