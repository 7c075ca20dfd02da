// What the transcript panel says for each state of the session, and where it goes on screen.
#include "ui/panel/PanelGeometry.h"
#include "ui/panel/PanelTexts.h"

#include <QTest>

using PanelTexts::Status;
using Kind = TranscriptionEngineKind;
Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(std::optional<QPoint>)

class PanelTextsTest : public QObject {
    Q_OBJECT
private slots:
    void statusText_data() {
        QTest::addColumn<Status>("state");
        QTest::addColumn<bool>("hasCopyable");
        QTest::addColumn<QString>("expected");
        // Idle reads two ways, and hasCopyable picks between them. The error text comes from the
        // message argument, which the test passes for the other states too, where it must not
        // show.
        QTest::newRow("ready after launch") << Status::idle << false << "Ready";
        QTest::newRow("done once a transcript exists") << Status::idle << true << "Done";
        QTest::newRow("recording") << Status::recording << true << "Listening";
        QTest::newRow("transcribing") << Status::transcribing << false << "Writing it down";
        QTest::newRow("an error shows its own words") << Status::error << true << "The microphone could not start.";
    }
    void statusText() {
        QFETCH(Status, state);
        QFETCH(bool, hasCopyable);
        QFETCH(QString, expected);
        QCOMPARE(PanelTexts::statusText(state, "The microphone could not start.", hasCopyable), expected);
    }

    void elapsed_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << qint64(0) << "0:00";
        QTest::newRow("seconds pad to two digits") << qint64(7) << "0:07";
        QTest::newRow("a minute") << qint64(60) << "1:00";
        QTest::newRow("minutes do not roll into hours") << qint64(3725) << "62:05";
        QTest::newRow("a start in the future counts as zero") << qint64(-5) << "0:00";
    }
    void elapsed() {
        QFETCH(qint64, seconds);
        QFETCH(QString, expected);
        QCOMPARE(PanelTexts::elapsed(seconds), expected);
    }

    void engineLabel_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<Kind>("chosen");
        QTest::addColumn<QString>("lastEngine");
        QTest::addColumn<QString>("expected");
        // While live, the label is built from the chosen engine and lastEngine plays no part,
        // whether a row fills it or not. The arrow goes when both sides would be System speech.
        QTest::newRow("live into whisper large") << true << Kind::whisperLarge << "" << "System speech → Whisper turbo";
        QTest::newRow("live into small.en") << true << Kind::whisperLocal << "System speech" << "System speech → Whisper small.en";
        QTest::newRow("live into scribe") << true << Kind::scribe << "" << "System speech → Scribe";
        QTest::newRow("live into openai") << true << Kind::whisperCloud << "" << "System speech → OpenAI Whisper";
        QTest::newRow("live with the system engine chosen") << true << Kind::systemSpeech << "System speech" << "System speech";
        // Outside live mode the roles swap: Scribe is chosen here, but the label repeats
        // lastEngine, and it stays empty until there is one.
        QTest::newRow("chunked: the engine that answered") << false << Kind::scribe << "Whisper small.en" << "Whisper small.en";
        QTest::newRow("nothing answered yet") << false << Kind::scribe << "" << "";
    }
    void engineLabel() {
        QFETCH(bool, live);
        QFETCH(Kind, chosen);
        QFETCH(QString, lastEngine);
        QFETCH(QString, expected);
        QCOMPARE(PanelTexts::engineLabel(live, chosen, lastEngine), expected);
    }

    // Idle and error share one sentence. With an empty shortcut the whole "or press" part goes,
    // and while recording or transcribing the shortcut isn't mentioned.
    void hintsNameTheShortcutInForce() {
        QCOMPARE(PanelTexts::hint(Status::idle, "Alt+Shift+Space"), QString("Tap the bot or press Alt+Shift+Space, then speak."));
        QCOMPARE(PanelTexts::hint(Status::error, "Ctrl+F9"), QString("Tap the bot or press Ctrl+F9, then speak."));
        QCOMPARE(PanelTexts::hint(Status::idle, ""), QString("Tap the bot, then speak."));
        QCOMPARE(PanelTexts::hint(Status::recording, "Alt+Shift+Space"), QString("Listening. Speak, then tap the bot again."));
        QCOMPARE(PanelTexts::hint(Status::transcribing, "Alt+Shift+Space"), QString("Writing it down…"));
    }

    void theLatestLineKeepsTheNewestWords() {
        QCOMPARE(PanelTexts::latestLine("  short words \n"), QString("short words"));
        const QString head(200, 'a');
        // 119 b and a z make 120 characters, the length the line is cut to. The newline added
        // below is trimmed before the cut; otherwise one b would be lost.
        const QString tail = QString(119, 'b') + 'z';
        QCOMPARE(PanelTexts::latestLine(head + tail + "\n"), tail);
        // A cut never leaves half of a character outside the basic plane.
        const QString emojiAtTheCut = QString::fromUtf8("x\xF0\x9F\x98\x80") + QString(119, 'c');
        // The emoji takes two UTF-16 units, so the string has 1 + 2 + 119 = 122. The last 120
        // would start on the emoji's second half; that half is dropped as well, which leaves 119.
        QCOMPARE(PanelTexts::latestLine(emojiAtTheCut), QString(119, 'c'));
    }

    void savedSizes_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("expected");  // invalid: not accepted
        QTest::newRow("absent") << 0.0 << 0.0 << QSize();
        QTest::newRow("too narrow") << 299.0 << 300.0 << QSize();
        QTest::newRow("too short") << 400.0 << 169.0 << QSize();
        // The lower bounds are inclusive and a size below either one is refused outright, while a
        // size above the upper bounds is cut down to 640 by 560.
        QTest::newRow("the minimum") << 300.0 << 170.0 << QSize(300, 170);
        // The fraction is dropped, not rounded: 420.5 gives 420.
        QTest::newRow("ordinary") << 420.5 << 260.0 << QSize(420, 260);
        QTest::newRow("too large is capped") << 1200.0 << 900.0 << QSize(640, 560);
    }
    void savedSizes() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QSize, expected);
        QCOMPARE(PanelGeometry::acceptedSize(width, height).value_or(QSize()), expected);
    }

    // Two screens side by side; the left one is primary and has a panel bar at its bottom.
    void placement_data() {
        QTest::addColumn<std::optional<QRect>>("anchor");
        QTest::addColumn<QPoint>("expected");
        // The panel is 380 by 236. With no bot it stands 24 from the right edge and 80 above the
        // bottom of the usable area (760), not of the full screen (800), which gives (876, 444).
        QTest::newRow("no bot: the corner of the primary screen")
            << std::optional<QRect>() << QPoint(1280 - 24 - 380, 760 - 80 - 236);
        QTest::newRow("an empty frame counts as no bot") << std::optional<QRect>(QRect()) << QPoint(876, 444);
        // The bot spans x 500 to 700, so its centre is 600, and half the panel's width brings the
        // left edge to 410. Its bottom is at 300 and the gap is 8, hence 308.
        QTest::newRow("below the bot, centred")
            << std::optional<QRect>(QRect(500, 100, 200, 200)) << QPoint(600 - 190, 308);
        // Below the bot the panel would run from 708 to 944, past 760, so it goes above: 500 - 8 -
        // 236 = 256.
        QTest::newRow("above the bot when it sits near the bottom")
            << std::optional<QRect>(QRect(500, 500, 200, 200)) << QPoint(410, 500 - 8 - 236);
        QTest::newRow("kept inside the left edge")
            << std::optional<QRect>(QRect(0, 100, 100, 100)) << QPoint(8, 208);
        QTest::newRow("kept inside the right edge")
            << std::optional<QRect>(QRect(1230, 100, 50, 50)) << QPoint(1280 - 380 - 8, 158);
        QTest::newRow("on the second screen with the bot")
            << std::optional<QRect>(QRect(1500, 100, 200, 200)) << QPoint(1600 - 190, 308);
        // Neither side has room: below would start at 768 and above at -244. The panel is held 8
        // from the top and covers part of the bot.
        QTest::newRow("a bot as tall as the screen: kept inside the top")
            << std::optional<QRect>(QRect(500, 0, 200, 760)) << QPoint(410, 8);
        // This isn't the no-bot corner. The usual rule still runs, against the primary screen:
        // 5100 - 190 = 4910 is pulled back to 892, and y stays 300 + 8.
        QTest::newRow("a bot off every screen: placed on the primary")
            << std::optional<QRect>(QRect(5000, 100, 200, 200)) << QPoint(1280 - 380 - 8, 308);
    }
    void placement() {
        QFETCH(std::optional<QRect>, anchor);
        QFETCH(QPoint, expected);
        const QList<PanelGeometry::Screen> screens{{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 760)},
                                                   {QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1080)}};
        QCOMPARE(PanelGeometry::position(QSize(380, 236), anchor, screens), std::optional<QPoint>(expected));
    }

    void noScreenLeavesThePanelWhereItIs() {
        QCOMPARE(PanelGeometry::position(QSize(380, 236), std::nullopt, {}), std::optional<QPoint>());
    }

    void collapsingKeepsTheTopEdge() {
        const QRect frame(100, 200, 400, 300);
        // The second argument is the collapsed state, the third the size to open to. Collapsing
        // sets the height to 92 and leaves position and width alone.
        QCOMPARE(PanelGeometry::resized(frame, true, QSize(400, 300)), QRect(100, 200, 400, 92));
        QCOMPARE(PanelGeometry::resized(QRect(100, 200, 400, 92), false, QSize(400, 300)), frame);
        // With no size to go back to, the height becomes 236 while the width stays at the frame's
        // 400.
        QCOMPARE(PanelGeometry::resized(QRect(100, 200, 400, 92), false, std::nullopt), QRect(100, 200, 400, 236));
    }
};

QTEST_APPLESS_MAIN(PanelTextsTest)
#include "test_panel_texts.moc"
