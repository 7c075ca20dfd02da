// "Your server" against whisper.cpp's own server, built from the same pinned source
// (scripts/fetch-whisper --server, a few minutes the first time, cached after) and started on
// loopback with a generated model that always answers one sentence.
#include "engines/OwnServerEngine.h"
#include "engines/ServerSettings.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/MemoryKeys.h"
#include "support/engines/WhisperModelWriter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

// Builds or finds the server program, starts it on a free loopback port with a generated model,
// and sends it one recording through the app's own engine. The server process and its address are
// members because initTestCase sets them up, the test uses them and cleanupTestCase stops the
// process. A started process is not yet a listening one, so the test polls the engine's check
// before it transcribes.
class WhisperServerTest : public QObject {
    Q_OBJECT
    EngineTestHome home;
    MemoryKeys memory;
    APIKeys& keys = memory.keys;
    const ServerSettings& settings = ServerSettings::transcription();
    QProcess server;
    QString base;

private slots:
    void initTestCase() {
        QProcess build;
        build.start(QStringLiteral(SUSSO_SOURCE_DIR "/scripts/fetch-whisper"), {QStringLiteral("--server")});
        // No time limit, since a first build takes minutes. The script's stdout is read below as
        // the path of the binary.
        QVERIFY2(build.waitForFinished(-1) && build.exitCode() == 0, build.readAllStandardError().constData());
        const QString binary = QString::fromUtf8(build.readAllStandardOutput()).trimmed();
        QVERIFY2(QFileInfo(binary).isExecutable(), qPrintable(binary));

        const QString model = home.path("generated.bin");
        QVERIFY(WhisperModelWriter::write(model, {}, {" Served", " over", " loopback", "."}));
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The number is read before close, and the probe
        // closes before the server needs the port.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server's stdout is discarded, while its errors appear among the test's own.
        server.setStandardOutputFile(QProcess::nullDevice());
        server.start(binary, {QStringLiteral("-m"), model, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("--port"), QString::number(port), QStringLiteral("-t"), QStringLiteral("1"),
                              QStringLiteral("--inference-path"), QStringLiteral("/v1/audio/transcriptions")});
        QVERIFY(server.waitForStarted());
    }

    void cleanupTestCase() {
        server.terminate();
        // Five seconds to end by itself, then it is killed; the last wait lets the process finish
        // before the QProcess is destroyed.
        if (!server.waitForFinished(5000)) server.kill();
        server.waitForFinished();
    }

    void transcribesThroughTheOpenAIPath() {
        settings.store(base, QStringLiteral("whisper-1"));
        OwnServerEngine engine(settings, keys);
        // It listens once its model is loaded; until then the check finds no answer.
        const auto checkedReady = [&] {
            if (engine.isAvailable()) return true;
            // Called again and again by the wait below: a new check starts when none is under way,
            // and a later call sees its result.
            if (engine.status() != OwnServerEngine::Status::checking) engine.check();
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(checkedReady(), qPrintable(engine.problem()), 30000);

        const QString take = home.path("take.wav");
        QVERIFY(AudioFixtures::writeWav(take, 16000, 1, AudioFixtures::tone(5.0, 16000, 1)));
        QElapsedTimer clock;
        clock.start();
        const Result<QString> text = QCoro::waitFor(engine.transcribe(take, QStringLiteral("en")));
        // The time is logged for information; no limit is tested.
        qInfo("a 5 s take through whisper-server on loopback: %lld ms", qint64(clock.elapsed()));
        QVERIFY2(text.has_value(), text ? "" : qPrintable(text.error().message));
        QCOMPARE(*text, QStringLiteral("Served over loopback."));
    }
};

QTEST_GUILESS_MAIN(WhisperServerTest)
#include "test_whisper_server.moc"
