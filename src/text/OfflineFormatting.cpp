/*
 * Turns spoken commands such as "new line" or "full stop" into the characters they stand for, by
 * rules alone. Full mode rebuilds the text word by word and sets marks, spaces and capitals
 * itself. The other mode keeps the punctuation already in the text and replaces only the line and
 * paragraph commands, with a regular expression.
 */
#include "text/OfflineFormatting.h"

#include <QRegularExpression>
#include <QStringList>

namespace OfflineFormatting {

namespace {

enum class Kind { mark, sentenceMark, lineBreak, openQuote, closeQuote };

struct Command {
    QStringList words;
    Kind kind;
    QString text;
};

// Two-word commands before the one-word ones that could start them.
const QList<Command>& commands() {
    static const QList<Command> all{
        {{"new", "paragraph"}, Kind::lineBreak, "\n\n"},
        {{"new", "line"}, Kind::lineBreak, "\n"},
        {{"full", "stop"}, Kind::sentenceMark, "."},
        {{"question", "mark"}, Kind::sentenceMark, "?"},
        {{"exclamation", "mark"}, Kind::sentenceMark, "!"},
        {{"exclamation", "point"}, Kind::sentenceMark, "!"},
        {{"open", "quote"}, Kind::openQuote, "\""},
        {{"close", "quote"}, Kind::closeQuote, "\""},
        {{"period"}, Kind::sentenceMark, "."},
        {{"comma"}, Kind::mark, ","},
        {{"colon"}, Kind::mark, ":"},
    };
    return all;
}

QString capitalised(const QString& word) {
    if (word.isEmpty() || !word.front().isLower()) return word;
    return word.front().toUpper() + word.mid(1);
}

// "i", "i'm", "i'll" … written with a capital I.
QString withCapitalI(const QString& word) {
    if (word == u"i" || word.startsWith(QStringLiteral("i'")) || word.startsWith(QStringLiteral("i\u2019")))
        return u'I' + word.mid(1);
    return word;
}

void chopSpaces(QString& out) {
    while (!out.isEmpty() && out.back() == u' ') out.chop(1);
}

// A full stop after the last word when the text ends without a mark (line breaks after it stay).
QString withClosingStop(QString out) {
    qsizetype last = out.size();
    while (last > 0 && out[last - 1].isSpace()) --last;
    if (last == 0) return out;
    const QChar end = out[last - 1];
    // A closing quote gets the stop only when a letter or digit stands before it: "yes" in quotes
    // gains one after the quote, while a quote that ends in its own mark stays as it is.
    const bool quoted = end == u'"' && last > 1 && out[last - 2].isLetterOrNumber();
    if (end.isLetterOrNumber() || quoted) out.insert(last, u'.');
    return out;
}

// Two flags carry over from word to word: whether the next one takes a capital and whether a space
// goes before it. At the start and end of a take, "hello comma world full stop new line next"
// becomes "Hello, world.", a line break, then "Next.".
QString full(const QString& text, Place place) {
    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    const QStringList words = text.split(spaces, Qt::SkipEmptyParts);
    QString out;
    bool capitalNext = place.startsSentence;
    bool spaceNext = false;
    for (qsizetype i = 0; i < words.size();) {
        const Command* command = nullptr;
        for (const Command& candidate : commands()) {
            // Skips commands longer than the words left, which would otherwise be read past the
            // end of the list.
            if (i + candidate.words.size() > words.size()) continue;
            bool matches = true;
            for (qsizetype k = 0; k < candidate.words.size() && matches; ++k)
                matches = words[i + k].compare(candidate.words[k], Qt::CaseInsensitive) == 0;
            if (matches) {
                command = &candidate;
                break;
            }
        }
        if (!command) {
            QString word = withCapitalI(words[i]);
            if (capitalNext) word = capitalised(word);
            // The space is written before a word rather than after it, so a mark or line break can
            // follow the last word directly.
            if (spaceNext) out += u' ';
            out += word;
            capitalNext = false;
            spaceNext = true;
            ++i;
            continue;
        }
        i += command->words.size();
        switch (command->kind) {
        case Kind::mark:
        case Kind::sentenceMark:
            chopSpaces(out);
            out += command->text;
            spaceNext = true;
            // A comma or colon leaves the flag alone, so a capital still due goes to the next
            // word.
            if (command->kind == Kind::sentenceMark) capitalNext = true;
            break;
        case Kind::lineBreak:
            chopSpaces(out);
            out += command->text;
            spaceNext = false;
            capitalNext = true;
            break;
        // The capital flag passes through the quote: after a full stop, the first word inside it
        // is capitalised.
        case Kind::openQuote:
            if (spaceNext) out += u' ';
            out += command->text;
            spaceNext = false;
            break;
        case Kind::closeQuote:
            chopSpaces(out);
            out += command->text;
            spaceNext = true;
            break;
        }
    }
    // Text that continues in a later piece gets no stop of its own.
    return place.endsTake ? withClosingStop(out) : out;
}

QString lineBreaksOnly(const QString& text) {
    // The engine's own comma before the command goes, its full stop stays; its punctuation after
    // the command goes, and the next word starts with a capital.
    static const QRegularExpression command(
        QStringLiteral("[,;:]?[ \\t]*(?<![\\p{L}\\p{N}])new[ \\t]+(line|paragraph)(?![\\p{L}\\p{N}])[.,;:!?]*[ \\t]*(\\p{Ll})?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString out;
    // Marks how far the input has been copied or replaced. "milk, new line. eggs" is one match
    // from the comma to the "e", giving "milk", a break and "E", then "ggs" from the tail.
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = command.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(done, match.capturedStart() - done);
        chopSpaces(out);
        out += match.captured(1).compare(u"paragraph", Qt::CaseInsensitive) == 0 ? QStringLiteral("\n\n") : QStringLiteral("\n");
        // The match has consumed the next word's first letter, so it must be written back here. If
        // no letter follows, the capture is empty and adds nothing.
        out += match.captured(2).toUpper();
        done = match.capturedEnd();
    }
    // With no command found, this copies the whole text unchanged.
    out += QStringView(text).mid(done);
    return out;
}

}  // namespace

QString apply(const QString& text, Mode mode, Place place) {
    // `place` matters only in full mode; the other adds no closing stop and no opening capital.
    return mode == Mode::full ? full(text, place) : lineBreaksOnly(text);
}

}  // namespace OfflineFormatting
