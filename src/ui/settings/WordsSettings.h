#pragma once

#include "text/Replacements.h"

#include <QObject>
#include <QVariantList>

// The state behind Settings ▸ Words: the words and names the engines are told to expect, the
// "heard → write" table and the spoken formatting, read afresh when the window opens and
// written through as the user edits. Main thread.
class WordsSettings : public QObject {
    Q_OBJECT
    // One word or name a line, as the user typed them.
    Q_PROPERTY(QString vocabulary READ vocabulary WRITE setVocabulary NOTIFY vocabularyChanged)
    Q_PROPERTY(QString vocabularyNote READ vocabularyNote NOTIFY noteChanged)
    Q_PROPERTY(bool vocabularyUnused READ vocabularyUnused NOTIFY noteChanged)
    // The table's rows as {"heard", "write"} maps; a row's edits don't announce a change.
    Q_PROPERTY(QVariantList replacements READ replacements NOTIFY replacementsChanged)
    // Whether spoken punctuation is on: as stored, else on exactly when System speech is chosen.
    Q_PROPERTY(bool formatSpeech READ formatSpeech WRITE setFormatSpeech NOTIFY formatSpeechChanged)
    Q_PROPERTY(QString formatNote READ formatNote CONSTANT)

public:
    explicit WordsSettings(QObject* parent = nullptr);

    // Reads every value; the window calls this each time it opens.
    Q_INVOKABLE void reload();

    QString vocabulary() const { return vocabulary_; }
    void setVocabulary(const QString& text);
    QString vocabularyNote() const;
    // The chosen engine can't take the list.
    bool vocabularyUnused() const;

    QVariantList replacements() const;
    Q_INVOKABLE void addReplacement();
    Q_INVOKABLE void removeReplacement(int row);
    Q_INVOKABLE void setReplacement(int row, const QString& heard, const QString& write);

    bool formatSpeech() const { return formatSpeech_; }
    void setFormatSpeech(bool on);
    QString formatNote() const;

signals:
    void vocabularyChanged();
    void noteChanged();
    void replacementsChanged();
    void formatSpeechChanged();

private:
    void storeReplacements() const;

    QString vocabulary_;
    QList<Replacements::Entry> rows_;
    bool formatSpeech_ = false;
};
