// The first words of a dictation are not lost: the real app under the desktop harness, the
// hotkey pressed through XTEST, and speech that begins right after it (no lead-in of silence)
// played into the virtual microphone by a player that was already running, so that it starts
// within a few ms of being fed.
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/engines/AudioFixtures.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using DesktopDriver::waitUntil;

class FirstWordsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QByteArray speech;  // 16 kHz mono 16-bit samples, the first word from the first sample on
    std::unique_ptr<SussoProcess> susso;
    QProcess player;

private slots:
    void initTestCase() {
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
        for (const char* tool : {"flite", "sox", "pacat", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) QSKIP("flite, sox, pacat and xdotool are needed");
        const QString wav = dir.filePath("speech.wav");
        const QString raw = dir.filePath("speech.raw");
        QVERIFY(AudioFixtures::speak(QStringLiteral("hello period new line see you soon"), wav));
        // flite begins with a breath of silence: cut it, so the word starts at once.
        QCOMPARE(QProcess::execute("sox", {wav, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", "16000", raw,
                                           "silence", "1", "0.005", "1%"}),
                 0);
        QFile file(raw);
        QVERIFY(file.open(QIODevice::ReadOnly));
        speech = file.readAll();
        QVERIFY(speech.size() > 16000);
    }

    void cleanup() {
        if (susso) susso->terminate();
        susso.reset();
        if (player.state() != QProcess::NotRunning) {
            player.closeWriteChannel();
            player.kill();
            player.waitForFinished(3'000);
        }
        DesktopDriver::run("xdotool", {"keyup", "space", "alt"});
    }

    void speechStartingJustAfterTheKeyIsHeardWhole() {
        TextTarget target(dir.path(), {}, TextTarget::Field::lines);
        QVERIFY(target.start());
        susso = std::make_unique<SussoProcess>(dir.path());
        QVERIFY2(susso->launch({{"transcriptionEngine", "apple-speech"}, {"showCompanion", false}}), qPrintable(susso->log()));

        // A player with a short buffer, waiting for its first samples.
        player.start("pacat", {"--playback", "--device=vmic_sink", "--raw", "--format=s16le", "--rate=16000",
                               "--channels=1", "--latency-msec=10"});
        QVERIFY(player.waitForStarted(5'000));
        QTest::qWait(1000);

        // The key goes down, and 50 ms later the first word starts playing.
        DesktopDriver::run("xdotool", {"keydown", "alt+space"});
        QThread::msleep(50);
        player.write(speech);
        QVERIFY(player.waitForBytesWritten(5'000));
        const int spokenMs = int(speech.size() / 32);
        QTest::qWait(spokenMs + 500);
        DesktopDriver::run("xdotool", {"keyup", "space", "keyup", "alt"});

        QVERIFY2(waitUntil([&] { return !target.text().isEmpty(); }, 60'000), qPrintable(susso->log()));
        QTest::qWait(300);
        // The whole of the first word, not the end of it.
        QVERIFY2(target.text().startsWith(QStringLiteral("Hello.")), qPrintable(target.text()));
        QVERIFY2(target.text().contains(QStringLiteral("See you soon")), qPrintable(target.text()));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    FirstWordsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_first_words.moc"
