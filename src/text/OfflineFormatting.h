#pragma once

#include <QString>

// Punctuation and line breaks from spoken commands, for engines that write none. In full, the
// words "comma", "period" or "full stop", "question mark", "exclamation mark", "colon", "new
// line", "new paragraph", "open quote" and "close quote" become their marks, each sentence and
// the word "I" get a capital, and a take that ends without a mark gets a full stop. Engines that
// punctuate by themselves get line breaks only: "new line" and "new paragraph" with the
// punctuation the engine put around them. Any thread.
namespace OfflineFormatting {

enum class Mode { full, lineBreaksOnly };

struct Place {
    // The text starts a sentence (its first word gets a capital).
    bool startsSentence = true;
    // The text is the end of a take (it gets a full stop when it ends without a mark).
    bool endsTake = true;
};

QString apply(const QString& text, Mode mode, Place place = {});

}  // namespace OfflineFormatting
