#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// The user's table of "heard → write": whole words or phrases the engine wrote, matched without
// regard to case, each written as the user typed it. The longest phrase wins where two could
// match at one place; a match never starts or ends inside a word, and what was written in is
// never matched again. An empty "write" leaves the phrase out. Any thread.
class Replacements {
public:
    static constexpr auto settingsKey = "replacements";

    struct Entry {
        QString heard;
        QString write;
        bool operator==(const Entry&) const = default;
    };

    // The rows stored in the settings: a JSON array of {"heard": …, "write": …}; rows without
    // a heard phrase are left out, and text that is not such an array is an empty table.
    static QList<Entry> parse(const QString& json);
    static QString serialise(const QList<Entry>& entries);
    // The table stored in the settings now.
    static Replacements fromSettings();

    explicit Replacements(const QList<Entry>& entries);

    bool isEmpty() const { return writes_.isEmpty(); }
    QString apply(const QString& text) const;

private:
    // What each heard phrase (lower case, single spaces) becomes.
    QHash<QString, QString> writes_;
    QRegularExpression pattern_;
};
