// Release to text through "Your server" against the same model in this process. A 5 s take
// (SECONDS) goes, REPEATS times each (5), to:
//   - the anchor: the scripted model of small.en's real dimensions in the whisper.cpp core;
//   - whisper.cpp's own server on loopback (built by scripts/fetch-whisper --server) running the
//     same model file, through OwnServerEngine;
//   - a loopback stand-in that answers at once, through OwnServerEngine: the protocol alone
//     (the form built from the file, the upload, the reply read and parsed).
// Prints the medians and the difference between the first two.
//   bench_own_server [SECONDS] [REPEATS]
#include "BenchModels.h"
#include "engines/OwnServerEngine.h"
#include "engines/ServerSettings.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/WhisperCore.h"
#include "support/engines/EngineGraph.h"
#include "support/engines/EngineTestHome.h"
#include "support/engines/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

QList<double> timed(int repeats, const std::function<bool()>& once) {
    if (!once()) qFatal("the warm-up failed");
    QList<double> ms;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!once()) qFatal("a run failed");
        ms << clock.nsecsElapsed() / 1e6;
    }
    return ms;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    EngineTestHome home;  // the server's settings go to a temporary file
    EngineGraph engines;
    const QString take = BenchModels::tonePath(seconds);
    const QString model = BenchModels::smallEnModelPath();

    // The anchor, with the small engine's policy (its threads).
    const QList<double> inProcess = timed(repeats, [&] {
        WhisperDecoding decoding;
        decoding.language = QStringLiteral("en");
        return QCoro::waitFor(engines.core.transcribe(model, SmallOnDeviceWhisperEngine::policy, take, decoding)).has_value();
    });

    // The protocol alone, against a stand-in that answers at once.
    LoopbackHttpServer standIn;
    standIn.answer({200, R"({"text":"The scripted model answers."})"});
    const ServerSettings& settings = ServerSettings::transcription();
    settings.store(standIn.baseURL(), QString());
    OwnServerEngine engine(settings, engines.keys);
    auto throughServer = [&] { return QCoro::waitFor(engine.transcribe(take, QStringLiteral("en"))).has_value(); };
    const QList<double> protocol = timed(repeats, throughServer);

    // whisper.cpp's server, as many threads as the core uses.
    QProcess build;
    build.start(QStringLiteral(SUSSO_SOURCE_DIR "/scripts/fetch-whisper"), {QStringLiteral("--server")});
    if (!build.waitForFinished(-1) || build.exitCode() != 0) qFatal("scripts/fetch-whisper --server failed");
    const quint16 port = freePort();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    const int threads = std::min(4, std::max(1, QThread::idealThreadCount()));
    server.start(QString::fromUtf8(build.readAllStandardOutput()).trimmed(),
                 {QStringLiteral("-m"), model, QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                  QString::number(port), QStringLiteral("-t"), QString::number(threads), QStringLiteral("--inference-path"),
                  QStringLiteral("/v1/audio/transcriptions")});
    if (!server.waitForStarted()) qFatal("whisper-server did not start");
    settings.store(QStringLiteral("http://127.0.0.1:%1").arg(port), QString());
    QElapsedTimer loading;
    loading.start();
    while (!throughServer()) {
        if (loading.elapsed() > 60000) qFatal("whisper-server did not answer within a minute");
        QThread::msleep(200);
    }
    const QList<double> real = timed(repeats, throughServer);
    server.terminate();
    server.waitForFinished(5000);

    const double anchor = medianMs(inProcess), viaServer = medianMs(real), alone = medianMs(protocol);
    std::printf("%d s take, median of %d, whisper.cpp with %d threads on either side\n", seconds, repeats, threads);
    std::printf("in this process (anchor):           %8.1f ms\n", anchor);
    std::printf("through whisper-server on loopback: %8.1f ms = %.3f x the anchor (%+.1f ms)\n", viaServer,
                anchor > 0 ? viaServer / anchor : 0, viaServer - anchor);
    std::printf("protocol alone (stand-in answers at once): %.1f ms = %.4f x the anchor\n", alone,
                anchor > 0 ? alone / anchor : 0);
    return 0;
}
