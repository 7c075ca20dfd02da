// Settings ▸ Words over a settings file: what each edit stores under its key, and what the
// section shows for the engine chosen.
#include "core/Settings.h"
#include "engines/SystemRecognizer.h"
#include "engines/TranscriptionSettings.h"
#include "text/Replacements.h"
#include "ui/settings/WordsSettings.h"
#include "support/TempHome.h"
#include "support/platform/FakeDesktop.h"

#include <QSignalSpy>
#include <QTest>

class WordsSettingsTest : public QObject {
    Q_OBJECT
    TempHome home;
    FakeDesktop fakes;

private slots:
    void initTestCase() { SystemRecognizer::bind(fakes.desktop.recognizer); }

    void editsAreStoredUnderTheirKeys() {
        WordsSettings words;
        words.setVocabulary(QStringLiteral("Susso\nAnna Berg\n"));
        QCOMPARE(Settings::stringValue("vocabulary"), QStringLiteral("Susso\nAnna Berg\n"));

        QSignalSpy rows(&words, &WordsSettings::replacementsChanged);
        words.addReplacement();
        words.addReplacement();
        QCOMPARE(rows.size(), 2);
        // A row being typed in announces nothing (the field keeps its focus); one without a
        // heard phrase is not stored.
        words.setReplacement(1, QStringLiteral("e mail"), QStringLiteral("email"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(Replacements::parse(Settings::stringValue("replacements")),
                 (QList<Replacements::Entry>{{"e mail", "email"}}));
        words.setReplacement(0, QStringLiteral("susso"), QStringLiteral("Susso"));
        QCOMPARE(Replacements::parse(Settings::stringValue("replacements")),
                 (QList<Replacements::Entry>{{"susso", "Susso"}, {"e mail", "email"}}));
        words.removeReplacement(0);
        words.removeReplacement(0);
        QVERIFY(!Settings::contains("replacements"));

        words.setFormatSpeech(false);
        QCOMPARE(Settings::optionalBool("formatSpeech"), std::optional(false));
        WordsSettings reopened;
        QCOMPARE(reopened.vocabulary(), QStringLiteral("Susso\nAnna Berg\n"));
        QVERIFY(!reopened.formatSpeech());
    }

    void whatTheChosenEngineMeans() {
        Settings::remove("formatSpeech");
        Settings::setValue("vocabulary", "Susso");
        TranscriptionSettings::setDefaultEngine(TranscriptionEngineKind::systemSpeech);
        WordsSettings words;
        // Spoken punctuation is on for System speech until turned off; the list is no use to it.
        QVERIFY(words.formatSpeech());
        QVERIFY(words.vocabularyUnused());
        QVERIFY(words.vocabularyNote().startsWith(QStringLiteral("System speech, your engine now, can't use this list")));

        TranscriptionSettings::setDefaultEngine(TranscriptionEngineKind::whisperCloud);
        words.reload();
        QVERIFY(!words.formatSpeech());
        QVERIFY(!words.vocabularyUnused());
        QVERIFY(words.vocabularyNote().startsWith(QStringLiteral("Whisper on this computer and OpenAI")));
    }
};

QTEST_GUILESS_MAIN(WordsSettingsTest)
#include "test_words_settings.moc"
