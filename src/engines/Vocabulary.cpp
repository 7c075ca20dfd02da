/*
 * Turns the stored text into a list of distinct words, and that list into the prompt strings given
 * to engines.
 */
#include "engines/Vocabulary.h"

#include "core/Settings.h"

#include <QSet>

namespace Vocabulary {

QStringList parse(const QString& stored) {
    QStringList kept;
    QSet<QString> seen;
    for (const QString& line : stored.split(u'\n')) {
        const QString word = line.simplified();
        // Folding is for comparison only: "Anna" followed by "anna" keeps the first spelling,
        // "Anna".
        if (word.isEmpty() || seen.contains(word.toCaseFolded())) continue;
        seen.insert(word.toCaseFolded());
        kept.append(word);
        if (kept.size() == maxWords) break;
    }
    return kept;
}

QStringList words() { return parse(Settings::stringValue(QString::fromLatin1(settingsKey))); }

QString prompt(const QStringList& words) { return words.join(QStringLiteral(", ")); }

QString prompt(const QStringList& words, const QString& earlierWords) {
    QStringList said = earlierWords.simplified().split(u' ', Qt::SkipEmptyParts);
    // With 60 earlier words, mid(10) leaves the last 50.
    if (said.size() > earlierWordsKept) said = said.mid(said.size() - earlierWordsKept);
    QStringList parts = words;
    // Added as one item, so the earlier words stay joined by spaces, not commas.
    if (!said.isEmpty()) parts.append(said.join(u' '));
    return prompt(parts);
}

QString promptWithin(const QStringList& words, int characters) {
    QString text;
    for (const QString& word : words) {
        const QString longer = text.isEmpty() ? word : text + QStringLiteral(", ") + word;
        // Separators count too. For "Susso", "Anna Berg", "Bo" and a limit of 10, the second step
        // needs 16, so the result is "Susso" and "Bo" isn't tried.
        if (longer.size() > characters) break;
        text = longer;
    }
    return text;
}

}  // namespace Vocabulary
