#include "text/Replacements.h"

#include "core/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace {

// Lower case, the spaces inside made single, none at either end: how phrases are compared.
QString normalised(const QString& phrase) { return phrase.simplified().toCaseFolded(); }

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

}  // namespace

QList<Replacements::Entry> Replacements::parse(const QString& json) {
    QList<Entry> entries;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    for (const QJsonValue& row : document.array()) {
        const QJsonObject object = row.toObject();
        Entry entry{object.value(u"heard").toString(), object.value(u"write").toString()};
        if (!entry.heard.trimmed().isEmpty()) entries.append(entry);
    }
    return entries;
}

QString Replacements::serialise(const QList<Entry>& entries) {
    QJsonArray rows;
    for (const Entry& entry : entries) rows.append(QJsonObject{{"heard", entry.heard}, {"write", entry.write}});
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

Replacements Replacements::fromSettings() {
    // The live words come through here on every update: the table is parsed and its pattern
    // built again only when the stored text has changed. Copies share the built pattern.
    thread_local QString lastStored;
    thread_local std::optional<Replacements> last;
    const QString stored = Settings::stringValue(QString::fromLatin1(settingsKey));
    if (!last || stored != lastStored) {
        last = Replacements(parse(stored));
        lastStored = stored;
    }
    return *last;
}

Replacements::Replacements(const QList<Entry>& entries) {
    QStringList phrases;
    for (const Entry& entry : entries) {
        const QString heard = normalised(entry.heard);
        if (heard.isEmpty() || writes_.contains(heard)) continue;  // the first row of a phrase counts
        writes_.insert(heard, entry.write);
        phrases.append(heard);
    }
    if (phrases.isEmpty()) return;
    // Longer phrases first: the alternation takes the first that matches at a place.
    std::stable_sort(phrases.begin(), phrases.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString& phrase : phrases) {
        QStringList words = phrase.split(u' ');
        for (QString& word : words) word = QRegularExpression::escape(word);
        QString alternative = words.join(QStringLiteral("\\s+"));
        // Whole words: no letter, digit or mark just outside a phrase's word-like ends.
        if (isWordCharacter(phrase.front())) alternative.prepend(QStringLiteral("(?<![\\p{L}\\p{N}\\p{M}_])"));
        if (isWordCharacter(phrase.back())) alternative.append(QStringLiteral("(?![\\p{L}\\p{N}\\p{M}_])"));
        alternatives.append(alternative);
    }
    pattern_ = QRegularExpression(alternatives.join(u'|'), QRegularExpression::CaseInsensitiveOption |
                                                               QRegularExpression::UseUnicodePropertiesOption);
}

QString Replacements::apply(const QString& text) const {
    if (writes_.isEmpty() || text.isEmpty()) return text;
    QString out;
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = pattern_.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(done, match.capturedStart() - done);
        const QString write = writes_.value(normalised(match.captured()));
        done = match.capturedEnd();
        if (write.isEmpty()) {
            // Left out: no doubled space where it was, none at either end of the text, none
            // before the punctuation that followed it.
            qsizetype next = done;
            while (next < text.size() && text[next] == u' ') ++next;
            if (out.isEmpty() || out.back() == u' ') {
                done = next;
                if (next == text.size() || !isWordCharacter(text[next]))
                    while (!out.isEmpty() && out.back() == u' ') out.chop(1);
            }
            continue;
        }
        out += write;
    }
    out += QStringView(text).mid(done);
    return out;
}
