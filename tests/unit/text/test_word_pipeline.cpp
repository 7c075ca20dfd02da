// The pass over an engine's answer as the settings make it: replacements first, then the
// formatting each engine gets.
#include "core/Settings.h"
#include "support/TempHome.h"
#include "text/Replacements.h"
#include "text/WordPipeline.h"

#include <QTest>

using Kind = TranscriptionEngineKind;
// Needed for the engine column of the test table, since QVariant has to know the type.
Q_DECLARE_METATYPE(Kind)

class WordPipelineTest : public QObject {
    Q_OBJECT
    TempHome home;
    const QString formatKey = QString::fromLatin1(WordPipeline::formatKey);

private slots:
    // Runs once before the rows, so they all share this table. The dot entry writes a spoken
    // command, which shows whether replacements run before formatting.
    void initTestCase() {
        Settings::setValue(QString::fromLatin1(Replacements::settingsKey),
                           Replacements::serialise({{"susso", "Susso"}, {"dot", "period"}}));
    }

    // The same setting has a different default for each engine: with nothing stored, system speech
    // is formatted and local Whisper is not.
    void shape_data() {
        QTest::addColumn<Kind>("engine");
        QTest::addColumn<QVariant>("formatSpeech");  // invalid: not stored
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        const QString spoken = QStringLiteral("hello comma susso full stop new line see you soon");
        QTest::newRow("System speech, formatted unless turned off")
            << Kind::systemSpeech << QVariant() << spoken << "Hello, Susso.\nSee you soon.";
        QTest::newRow("System speech, turned on") << Kind::systemSpeech << QVariant(true) << spoken << "Hello, Susso.\nSee you soon.";
        QTest::newRow("System speech, turned off: replacements only")
            << Kind::systemSpeech << QVariant(false) << spoken << "hello comma Susso full stop new line see you soon";
        // "done dot" becomes "done period" through the table, and formatting then turns that into
        // "Done." In the opposite order the word "period" would remain.
        QTest::newRow("a replacement's output is formatted like the engine's words")
            << Kind::systemSpeech << QVariant() << "done dot" << "Done.";
        QTest::newRow("Whisper, not turned on: replacements only")
            << Kind::whisperLocal << QVariant() << "Hello susso, new line, bye." << "Hello Susso, new line, bye.";
        // Whisper punctuates by itself, so only breaks are converted: the commas around "new line"
        // go, while the spoken word "comma" at the end stays a word.
        QTest::newRow("Whisper, turned on: line breaks only")
            << Kind::whisperLocal << QVariant(true) << "Hello susso, new line, bye, comma." << "Hello Susso\nBye, comma.";
        QTest::newRow("OpenAI, turned on") << Kind::whisperCloud << QVariant(true) << "One. New paragraph. Two." << "One.\n\nTwo.";
        QTest::newRow("ElevenLabs, turned off") << Kind::scribe << QVariant(false) << "One. New paragraph." << "One. New paragraph.";
    }
    void shape() {
        QFETCH(Kind, engine);
        QFETCH(QVariant, formatSpeech);
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        // Each row either writes the key or removes it, because settings outlive a row and the
        // previous value would otherwise leak into this one.
        if (formatSpeech.isValid())
            Settings::setValue(formatKey, formatSpeech);
        else
            Settings::remove(formatKey);
        QCOMPARE(WordPipeline::shape(raw, engine), expected);
    }
};

QTEST_APPLESS_MAIN(WordPipelineTest)
#include "test_word_pipeline.moc"
