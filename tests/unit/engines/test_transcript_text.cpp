// The text clean-ups: whisper.cpp's noise segments and ElevenLabs' Latin-script filter.
#include "engines/ScribeClient.h"
#include "engines/WhisperModel.h"

#include <QtTest>

// Feeds short samples to two text filters, with one table and one test function each.
// joinSegments() takes a list of segments and returns one string without the noise, while
// keepLatinScript() works on a single text.
class TranscriptTextTest : public QObject {
    Q_OBJECT
private slots:
    void segments_data() {
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all noise") << QStringList{"[BLANK_AUDIO]", " Thank you. ", "(music)"} << "";
        QTest::newRow("capital marker in square brackets") << QStringList{"[Music]", "Hi"} << "Hi";
        QTest::newRow("capital word in round brackets is speech") << QStringList{"(Music)"} << "(Music)";
        QTest::newRow("stars around lower-case words") << QStringList{"* laughs *", "ok"} << "ok";
        QTest::newRow("two segments joined by one space") << QStringList{" Hello", "world. "} << "Hello world.";
        // The full stop matters: "Thank you" without it is kept, while "Thank you." in the first
        // row is dropped.
        QTest::newRow("stock phrases") << QStringList{"You", "...", ".", "Thank you"} << "Thank you";
        // The empty second segment adds no trailing space.
        QTest::newRow("tabs trimmed, inner line breaks kept") << QStringList{"\tOne\ntwo\t", ""} << "One\ntwo";
    }
    void segments() {
        QFETCH(QStringList, segments);
        QFETCH(QString, expected);
        QCOMPARE(WhisperModel::joinSegments(segments), expected);
    }

    void latinScript_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cyrillic word between English words") << "hello привет world" << "hello world";
        QTest::newRow("accents, dashes and euro kept") << "café — 5 € naïve" << "café — 5 € naïve";
        // A dropped character leaves no gap of its own, so x and y close up; the spaces that stood
        // around the dropped words fold into one.
        QTest::newRow("emoji, CJK and C1 controls dropped") << "ok 👍 漢字 x\u0085y" << "ok xy";
        QTest::newRow("runs of spaces fold, ends trimmed") << "  a    b  " << "a b";
    }
    void latinScript() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ScribeClient::keepLatinScript(text), expected);
    }
};

QTEST_GUILESS_MAIN(TranscriptTextTest)
#include "test_transcript_text.moc"
