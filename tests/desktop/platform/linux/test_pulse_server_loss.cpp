/*
 * Starts a private pulseaudio, records its sine tone, then kills the server in mid-recording. The
 * recorder must report the interruption once, stop by itself and leave a complete WAV file behind.
 * The environment variable set during setup is what leads the capture code to this server, so it
 * must be set before a stream is opened.
 */
#include "platform/SharedCaptureStream.h"
#include "platform/linux/PulseSampleSource.h"
#include "support/WavSamples.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A sound server of the test's own (a sine source as the microphone) that goes away while a
// recording runs.
class PulseServerLossTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QProcess server;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty()) QSKIP("Needs pulseaudio");
        const QString socket = dir.filePath("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QDir().mkpath(dir.filePath("runtime"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        env.insert("HOME", dir.path());
        // Apart from the desktop's own server: no bus name to contend for, no X properties.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.remove("DISPLAY");
        server.setProcessEnvironment(env);
        // Not daemonised, so kill() reaches the server itself; -n skips the default configuration,
        // leaving just the modules named here.
        server.start("pulseaudio", {"--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
                                    "--log-target=stderr", "-L",
                                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                                    "-L", "module-sine-source source_name=sine rate=16000 frequency=440"});
        QVERIFY(server.waitForStarted());
        // The socket appearing is the sign that clients can connect; a started process alone is
        // not.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(socket), server.readAllStandardError().constData(), 10000);
        qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(socket));
    }

    void cleanupTestCase() {
        qunsetenv("PULSE_SERVER");
        // The test normally has killed the server already; this covers one that was skipped or
        // failed earlier.
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished();
        }
    }

    void theRecordingEndsCleanlyAndTheOwnerIsTold() {
        platform::SharedCaptureStream capture(std::make_unique<PulseSampleSource>());
        auto made = capture.makeRecorder(dir.filePath("cut.wav"));
        QVERIFY(made);
        auto recorder = std::move(*made);
        QVERIFY(recorder->record());
        // Attached before the kill, so the signal cannot be missed.
        QSignalSpy interrupted(recorder.get(), &platform::AudioRecorder::interrupted);
        QTRY_VERIFY(recorder->currentTime() > 0.3);

        server.kill();
        server.waitForFinished();
        // Waits with the event loop running, as the loss is noticed some time after the server has
        // gone.
        QTRY_COMPARE(interrupted.count(), 1);
        QVERIFY(!recorder->isRecording());
        QVERIFY(!capture.isStreaming());
        const auto wav = WavSamples::read(dir.filePath("cut.wav"));
        QVERIFY(wav.valid);
        // Nobody called stop(), so matching sizes show that the interruption itself finished the
        // header.
        QCOMPARE(qint64(wav.dataSize), wav.fileSize - 44);
        QVERIFY(wav.seconds() > 0.3);
        QVERIFY(*std::max_element(wav.samples.begin(), wav.samples.end()) > 1000);  // the sine came through

        // With no server, the next recording says no.
        auto next = capture.makeRecorder(dir.filePath("next.wav"));
        // Making a recorder still works without a server; the failure comes from record().
        QVERIFY(next);
        QVERIFY(!(*next)->record());
    }
};

QTEST_GUILESS_MAIN(PulseServerLossTest)
#include "test_pulse_server_loss.moc"
