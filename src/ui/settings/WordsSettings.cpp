/*
 * Holds the vocabulary, the replacement table and the spoken formatting switch for the window, and
 * writes edits to the settings as they are made. The table in memory may hold more rows than the
 * stored one, because a new row has no heard phrase yet. The notes and the default for formatting
 * depend on the stored engine, which is looked up at each use instead of being kept.
 */
#include "ui/settings/WordsSettings.h"

#include "core/Settings.h"
#include "engines/TranscriptionSettings.h"
#include "engines/Vocabulary.h"
#include "text/WordPipeline.h"

namespace {

const QString vocabularyKey = QString::fromLatin1(Vocabulary::settingsKey);
const QString replacementsKey = QString::fromLatin1(Replacements::settingsKey);
const QString formatKey = QString::fromLatin1(WordPipeline::formatKey);

bool systemSpeechChosen() { return TranscriptionSettings::defaultEngine() == TranscriptionEngineKind::systemSpeech; }

}  // namespace

WordsSettings::WordsSettings(QObject* parent) : QObject(parent) { reload(); }

void WordsSettings::reload() {
    const QString vocabulary = Settings::stringValue(vocabularyKey);
    if (vocabulary != vocabulary_) {
        vocabulary_ = vocabulary;
        emit vocabularyChanged();
    }
    emit noteChanged();  // the chosen engine may have changed
    // Rows that were never stored are lost here, since the table is replaced by what the settings
    // hold.
    const QList<Replacements::Entry> rows = Replacements::parse(Settings::stringValue(replacementsKey));
    if (rows != rows_) {
        rows_ = rows;
        emit replacementsChanged();
    }
    // With nothing stored the switch follows the engine, so it may differ from one opening to the
    // next until the user sets it.
    const bool format = Settings::optionalBool(formatKey).value_or(systemSpeechChosen());
    if (format != formatSpeech_) {
        formatSpeech_ = format;
        emit formatSpeechChanged();
    }
}

void WordsSettings::setVocabulary(const QString& text) {
    if (text == vocabulary_) return;
    vocabulary_ = text;
    Settings::setValue(vocabularyKey, text);
    emit vocabularyChanged();
    emit noteChanged();
}

QString WordsSettings::vocabularyNote() const {
    QStringList note;
    if (vocabularyUnused())
        note << tr("System speech, your engine now, can't use this list; your replacements still work.");
    if (Vocabulary::words().size() >= Vocabulary::maxWords)
        note << tr("Only the first %n words are used.", nullptr, Vocabulary::maxWords);
    note << tr("Whisper on this computer and OpenAI read about the first 100 words; the rest are not sent to "
               "them. ElevenLabs reads them all (it charges extra for this).");
    if (!vocabularyUnused()) note << tr("System speech can't use this list.");
    return note.join(u' ');
}

// A blank list doesn't count as unused, so with System speech chosen and no words the note ends
// with the general remark instead of opening with the warning.
bool WordsSettings::vocabularyUnused() const { return systemSpeechChosen() && !vocabulary_.trimmed().isEmpty(); }

QVariantList WordsSettings::replacements() const {
    QVariantList rows;
    for (const Replacements::Entry& row : rows_)
        rows.append(QVariantMap{{QStringLiteral("heard"), row.heard}, {QStringLiteral("write"), row.write}});
    return rows;
}

void WordsSettings::addReplacement() {
    // Not stored yet: the blank row lives in memory until setReplacement() gives it a heard
    // phrase.
    rows_.append(Replacements::Entry{});
    emit replacementsChanged();
}

void WordsSettings::removeReplacement(int row) {
    if (row < 0 || row >= rows_.size()) return;
    rows_.removeAt(row);
    storeReplacements();
    emit replacementsChanged();
}

void WordsSettings::setReplacement(int row, const QString& heard, const QString& write) {
    if (row < 0 || row >= rows_.size()) return;
    const Replacements::Entry entry{heard, write};
    if (rows_[row] == entry) return;
    rows_[row] = entry;
    // No replacementsChanged here, unlike adding or removing: the row count stays the same and the
    // edit came from the caller.
    storeReplacements();
}

void WordsSettings::storeReplacements() const {
    // Rows still without a heard phrase wait in the window; the stored table is the rest.
    QList<Replacements::Entry> kept;
    // With rows "teh" → "the" and a blank one, one row is stored and two stay in rows_, so row
    // numbers refer to rows_ and not to the stored table. Clearing the heard phrase of a stored
    // row takes it out of the settings.
    for (const Replacements::Entry& row : rows_)
        if (!row.heard.trimmed().isEmpty()) kept.append(row);
    if (kept.isEmpty())
        Settings::remove(replacementsKey);
    else
        Settings::setValue(replacementsKey, Replacements::serialise(kept));
}

void WordsSettings::setFormatSpeech(bool on) {
    // Stored even when the value looks unchanged, because what is shown may be just the engine's
    // default. Setting it on while System speech already implies on fixes it, and it then stays on
    // after a switch to another engine.
    Settings::setValue(formatKey, on);
    if (on == formatSpeech_) return;
    formatSpeech_ = on;
    emit formatSpeechChanged();
}

QString WordsSettings::formatNote() const {
    return tr("System speech writes no punctuation: say “comma”, “period” or “full stop”, "
              "“question mark”, “exclamation mark”, “colon”, “new line”, "
              "“new paragraph”, “open quote” and “close quote”. Whisper and the cloud "
              "engines punctuate by themselves; with this on, “new line” and “new paragraph” "
              "work with them too.");
}
