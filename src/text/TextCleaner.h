#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class APIKeys;

// The tidy pass: punctuation and capitals added, filler words removed, by a language model,
// when the user has turned it on and stored an OpenAI key (or set a server of their own for
// rewriting). It never fails: on any problem the
// raw text comes back unchanged. Any thread may hold it; clean() runs on the main thread.
class TextCleaner {
public:
    static constexpr auto enabledKey = "cleanupEnabled";
    static const QString cleanerInstructions;
    static QString openAIPrompt(const QString& transcript);

    // Asks with the user's OpenAI key from `keys`, which must outlive this.
    explicit TextCleaner(const APIKeys& keys) : keys_(keys) {}

    QCoro::Task<QString> clean(QString raw) const;

private:
    const APIKeys& keys_;
};
