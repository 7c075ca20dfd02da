// Listening as a person does it, with the real app on the harness desktop: the listen hotkey
// pressed through XTEST, speech played into the virtual microphone, the hotkey again; the words
// arrive while listening, the session lands in history.json, and `susso history` prints it
// after a restart.
#include "support/DesktopDriver.h"
#include "support/engines/AudioFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

// The transcript panel is the visible window titled "Susso" (the tray icon has no title).
bool panelVisible() {
    const auto ids = run("xdotool", {"search", "--onlyvisible", "--name", "^Susso$"});
    return ids && !ids->trimmed().isEmpty();
}

}  // namespace

class ListeningEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("needs scripts/with-desktop");
    }

    void listenSpeakStopAndFindItAgain() {
#ifdef SUSSO_BINARY
        QTemporaryDir home;
        const QString speech = home.filePath("speech.wav");
        QVERIFY(AudioFixtures::speak("The quick brown fox jumps over the lazy dog. "
                                     "Please call me tomorrow morning. I would like a cup of coffee.",
                                     speech));

        SussoProcess app(home.path());
        QVERIFY2(app.launch({{"transcriptionEngine", "apple-speech"}, {"listenMode", "5"}, {"cleanupEnabled", false}}),
                 qPrintable(app.log()));

        QVERIFY(!panelVisible());
        QVERIFY(run("xdotool", {"key", "alt+shift+space"}));
        QVERIFY2(app.waitForLog("session state: recording"), qPrintable(app.log()));
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 10'000);

        QProcess player;
        player.start("paplay", {"--device=vmic_sink", speech});
        QVERIFY(player.waitForStarted());
        // Words arrive from the first chunk while the speech is still playing.
        QVERIFY2(app.waitForLog(QRegularExpression("transcript: [1-9]"), 20'000), qPrintable(app.log()));
        QVERIFY2(!app.log().contains("session state: transcribing"), qPrintable(app.log()));
        QVERIFY(player.waitForFinished(30'000));
        QTest::qWait(1500);

        QVERIFY(run("xdotool", {"key", "alt+shift+space"}));
        QVERIFY2(app.waitForLog("saving the session to history", 30'000), qPrintable(app.log()));
        QCOMPARE(app.terminate(), 0);

        const QJsonArray entries = app.historyEntries();
        QCOMPARE(entries.size(), 1);
        const QJsonObject entry = entries[0].toObject();
        QCOMPARE(entry["source"].toString(), QStringLiteral("listen"));
        QCOMPARE(entry["engine"].toString(), QStringLiteral("apple-speech"));
        QVERIFY2(entry["chunkCount"].toInt() >= 2, qPrintable(QString::number(entry["chunkCount"].toInt())));
        const QString text = entry["text"].toString();
        int heard = 0;
        for (const char* word : {"quick", "brown", "fox", "lazy", "dog", "call", "tomorrow", "morning", "coffee"})
            heard += text.contains(QLatin1String(word), Qt::CaseInsensitive);
        QVERIFY2(heard >= 5, qPrintable(text));

        // After a restart the terminal command prints it.
        QProcess history;
        history.setProcessEnvironment(app.environment());
        history.start(QStringLiteral(SUSSO_BINARY), {"history", "--last", "1"});
        QVERIFY(history.waitForFinished(15'000));
        QCOMPARE(history.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(history.readAllStandardOutput()), text + "\n");
#else
        QSKIP("the susso binary is not built");
#endif
    }
};

QTEST_MAIN(ListeningEndToEndTest)
#include "test_listening_end_to_end.moc"
