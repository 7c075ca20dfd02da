#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The tidy pass: punctuation and capitals added, filler words removed, by a language model.
// It never fails: on any problem the raw text comes back unchanged.
namespace TextCleaner {

inline constexpr auto enabledKey = "cleanupEnabled";
extern const QString cleanerInstructions;

QString openAIPrompt(const QString& transcript);
QCoro::Task<QString> clean(QString raw);

}  // namespace TextCleaner
