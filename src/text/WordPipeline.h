#pragma once

#include "engines/TranscriptionEngineKind.h"
#include "text/OfflineFormatting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class TextCleaner;

// One pass over an engine's answer, in this order: the user's replacements, the offline
// formatting (spoken punctuation, for the engines that write none, and spoken line breaks when
// the user turns them on for the others), then the tidy pass where it is on. The settings are
// read at each use, so a change counts from the next answer. Main thread.
class WordPipeline {
public:
    static constexpr auto formatKey = "formatSpeech";

    // `tidy` must outlive this.
    explicit WordPipeline(const TextCleaner& tidy) : tidy_(tidy) {}

    // The formatting the settings give the answers of `engine` now, if any: System speech is
    // formatted unless the user turned it off; the others get line breaks once turned on.
    // `chosen`, where given, stands for the setting (a program's own choice).
    static std::optional<OfflineFormatting::Mode> formattingFor(TranscriptionEngineKind engine,
                                                                std::optional<bool> chosen = std::nullopt);
    // Replacements and formatting: what words still being spoken are shown as.
    static QString shape(const QString& raw, TranscriptionEngineKind engine, OfflineFormatting::Place place = {});
    // The whole pass, the tidy pass last; `formatting` as for formattingFor.
    QCoro::Task<QString> process(QString raw, TranscriptionEngineKind engine,
                                 std::optional<bool> formatting = std::nullopt) const;

private:
    const TextCleaner& tidy_;
};
