// Live listening in the real app on the harness desktop: with System speech, the words settle
// in the transcript panel while the speech is still playing into the virtual microphone, and
// the stop saves the session with them.
#include "support/DesktopDriver.h"
#include "support/WavSamples.h"
#include "support/engines/AudioFixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

// Sentences spoken by flite with a second of silence after each, as a person pauses. Answers
// the seconds of audio, or 0 when it could not be made.
double speakWithPauses(const QStringList& sentences, const QString& path) {
    std::vector<std::int16_t> all;
    for (int i = 0; i < sentences.size(); ++i) {
        const QString part = path + QStringLiteral(".%1.wav").arg(i);
        if (!AudioFixtures::speak(sentences[i], part)) return 0;
        const WavSamples read = WavSamples::read(part);
        QFile::remove(part);
        if (!read.valid) return 0;
        all.insert(all.end(), read.samples.begin(), read.samples.end());
        all.insert(all.end(), 16000, 0);
    }
    return AudioFixtures::writeWav(path, 16000, 1, all) ? double(all.size()) / 16000 : 0;
}

}  // namespace

class LiveListeningDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("needs scripts/with-desktop");
    }

    void settledWordsShowWhileTheSpeechPlays() {
#ifdef SUSSO_BINARY
        QTemporaryDir home;
        const QString speech = home.filePath("speech.wav");
        const double seconds = speakWithPauses({"The quick brown fox jumps over the lazy dog.",
                                                "Please call me tomorrow morning.", "I would like a cup of coffee."},
                                               speech);
        QVERIFY(seconds > 6);

        SussoProcess app(home.path());
        QVERIFY2(app.launch({{"transcriptionEngine", "apple-speech"}, {"listenMode", "live"}, {"cleanupEnabled", false}}),
                 qPrintable(app.log()));

        QVERIFY(run("xdotool", {"key", "alt+shift+space"}));
        QVERIFY2(app.waitForLog("session state: recording", 20'000), qPrintable(app.log()));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows("^Susso$").isEmpty(), 10'000);

        QProcess player;
        QElapsedTimer playing;
        player.start("paplay", {"--device=vmic_sink", speech});
        QVERIFY(player.waitForStarted());
        playing.start();
        // The first sentence settles in the panel while the others still play.
        QVERIFY2(app.waitForLog(QRegularExpression("live: settled [1-9]\\d* words"), 20'000), qPrintable(app.log()));
        QVERIFY2(app.waitForLog(QRegularExpression("panel text: [1-9]\\d* words"), 5'000), qPrintable(app.log()));
        // At least the last sentence and its pause are still to play.
        QVERIFY2(playing.elapsed() < (seconds - 3) * 1000, qPrintable(QString::number(playing.elapsed())));
        QVERIFY(!app.log().contains("live listening unavailable"));
        QVERIFY(!app.log().contains("session state: transcribing"));
        QVERIFY(player.waitForFinished(30'000));
        QTest::qWait(1000);

        QVERIFY(run("xdotool", {"key", "alt+shift+space"}));
        QVERIFY2(app.waitForLog("saving the session to history", 30'000), qPrintable(app.log()));
        QCOMPARE(app.terminate(), 0);

        const QJsonArray entries = app.historyEntries();
        QCOMPARE(entries.size(), 1);
        const QJsonObject entry = entries[0].toObject();
        QCOMPARE(entry["source"].toString(), QStringLiteral("listen"));
        QCOMPARE(entry["engine"].toString(), QStringLiteral("apple-speech"));
        const QString text = entry["text"].toString();
        int heard = 0;
        for (const char* word : {"quick", "brown", "fox", "lazy", "dog", "call", "tomorrow", "morning", "coffee"})
            heard += text.contains(QLatin1String(word), Qt::CaseInsensitive);
        QVERIFY2(heard >= 5, qPrintable(text));
#else
        QSKIP("the susso binary is not built");
#endif
    }
};

QTEST_MAIN(LiveListeningDesktopTest)
#include "test_live_listening.moc"
