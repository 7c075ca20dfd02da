// Which listen mode runs for each stored choice, and what the live choice's note says.
#include "listening/ListenMode.h"

#include <QTest>

using ListenModes::LiveSupport;
using Kind = TranscriptionEngineKind;
// addColumn and QFETCH go through Qt's meta-type system, so these types are declared to it at
// global scope, ahead of their first use as a column.
Q_DECLARE_METATYPE(ListenMode)
Q_DECLARE_METATYPE(LiveSupport)
Q_DECLARE_METATYPE(Kind)

class ListenModeTest : public QObject {
    Q_OBJECT
private slots:
    // Where the stored text leads to live, a false flag turns the result into every10, so no row
    // with false expects live.
    void effective_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("liveCanRun");
        QTest::addColumn<ListenMode>("expected");
        QTest::newRow("live where it runs") << "live" << true << ListenMode::live;
        QTest::newRow("live where it can't") << "live" << false << ListenMode::every10;
        QTest::newRow("absent, live runs") << "" << true << ListenMode::live;
        QTest::newRow("absent, live can't") << "" << false << ListenMode::every10;
        // "7" is a number but no known choice, and it goes the way of the empty text: live when
        // that can run, every10 otherwise, not the nearest interval.
        QTest::newRow("unknown number, live runs") << "7" << true << ListenMode::live;
        QTest::newRow("unknown number, live can't") << "7" << false << ListenMode::every10;
        // A known choice is kept as stored: live could run for "5" and "20", yet they give every5
        // and every20, and "stop" gives onStop without live support.
        QTest::newRow("a chunked choice stays") << "5" << true << ListenMode::every5;
        QTest::newRow("so does stop") << "stop" << false << ListenMode::onStop;
        QTest::newRow("and 20") << "20" << true << ListenMode::every20;
    }
    void effective() {
        QFETCH(QString, stored);
        QFETCH(bool, liveCanRun);
        QFETCH(ListenMode, expected);
        QCOMPARE(ListenModes::effective(stored, liveCanRun), expected);
    }

    void liveNote_data() {
        QTest::addColumn<LiveSupport>("support");
        QTest::addColumn<Kind>("chosen");
        QTest::addColumn<QString>("expected");
        // Without a recogniser the chosen engine makes no difference: whisperLocal and
        // systemSpeech get the same sentence, with the ten-second fallback that effective() gives.
        QTest::newRow("no recogniser at all") << LiveSupport::noRecogniser << Kind::whisperLocal
                                              << "Live needs System speech. On this computer: every 10 seconds.";
        QTest::newRow("no recogniser, System speech chosen") << LiveSupport::noRecogniser << Kind::systemSpeech
                                                             << "Live needs System speech. On this computer: every 10 seconds.";
        QTest::newRow("language files missing")
            << LiveSupport::noLanguageFiles << Kind::systemSpeech
            << "Live needs System speech — download its language files above. Until then: every 10 seconds.";
        // Once live is ready the chosen engine matters: one other than systemSpeech is named in
        // the note, because it makes the text of the take after the stop.
        QTest::newRow("another engine transcribes the take")
            << LiveSupport::ready << Kind::whisperLarge
            << "System speech shows the words as you talk; Whisper large-v3-turbo transcribes the take when you stop.";
        QTest::newRow("a cloud engine too") << LiveSupport::ready << Kind::whisperCloud
                                            << "System speech shows the words as you talk; OpenAI Whisper transcribes the take when you stop.";
        QTest::newRow("System speech alone") << LiveSupport::ready << Kind::systemSpeech
                                             << "Live, with System speech. The words settle as you talk.";
    }
    void liveNote() {
        QFETCH(LiveSupport, support);
        QFETCH(Kind, chosen);
        QFETCH(QString, expected);
        QCOMPARE(ListenModes::liveNote(support, chosen), expected);
    }
};

QTEST_APPLESS_MAIN(ListenModeTest)
#include "test_listen_mode.moc"
