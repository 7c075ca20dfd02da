// The large on-device engine on a generated model of large-v3-turbo's real dimensions (32 audio
// layers, 4 text layers, state 1280, 20 heads, 128 mel bins, vocabulary 51866), in f16 (the
// 1.6 GB file) and q5_0 (the downloaded one), over 10 s of audio with 2 threads, against
// whisper.cpp's own whisper-cli (`scripts/fetch-whisper --cli`) on the same file.
//
// Each model is measured in fresh child processes, so that resident memory (at its peak, and
// between transcriptions while the model is kept) belongs to one model: "cold" transcribes twice without a pre-warm (the first pays the load), "warm"
// pre-warms first (load, then the warm-up over half a second of tone) and then transcribes.
// It prints figures rather than running Google Benchmark: every figure is one slow run.
//
// The models are large: they go to $SUSSO_BENCH_DIR (default /tmp/susso-bench-large), made
// once and kept. Takes about ten minutes on two cores.
#include "core/Settings.h"
#include "engines/LargeOnDeviceWhisperEngine.h"
#include "services/SussoStorage.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/WhisperModelWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

QString benchDir() {
    QString dir = qEnvironmentVariable("SUSSO_BENCH_DIR");
    if (dir.isEmpty()) dir = QStringLiteral("/tmp/susso-bench-large");
    QDir().mkpath(dir);
    return dir;
}

QString modelFor(ggml_type weights) {
    const QString path = benchDir() + (weights == GGML_TYPE_F16 ? "/large-v3-turbo-dims-f16.bin" : "/large-v3-turbo-dims-q5_0.bin");
    if (!QFileInfo::exists(path)) {
        QElapsedTimer t;
        t.start();
        const QString partial = path + ".part";
        if (!WhisperModelWriter::write(partial, WhisperModelWriter::largeV3TurboDims(weights),
                                       {" The", " turbo", " model", " answers", "."}))
            qFatal("couldn't write the model");
        QFile::rename(partial, path);
        std::printf("generated %s in %.0f s\n", qPrintable(path), t.elapsed() / 1000.0);
    }
    return path;
}

QString audioPath() {
    const QString path = benchDir() + "/tone-10s.wav";
    if (!QFileInfo::exists(path)) AudioFixtures::writeWav(path, 16000, 1, AudioFixtures::tone(10, 16000, 1, 220));
    return path;
}

// A figure of /proc/self/status in MB: "VmHWM:" the peak resident memory, "VmRSS:" the present one.
double residentMB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
double peakResidentMB() { return residentMB("VmHWM:"); }

// The child: the engine with the model installed in a private data folder.
int runChild(const QString& mode, const QString& model, const QString& audio) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath("run").toUtf8());
    QDir().mkpath(home.filePath("run"));
    Settings::useFile(home.filePath("settings.ini"));
    const QString folder = SussoStorage::subdirectory(QString::fromLatin1(SussoStorage::largeWhisperModelsFolder)) + u'/' +
                           LargeOnDeviceWhisperEngine::variantFolder;
    QDir().mkpath(folder);
    QFile::link(model, folder + u'/' + LargeOnDeviceWhisperEngine::modelFilename);
    Settings::setValue(QString::fromLatin1(LargeOnDeviceWhisperEngine::folderKey), folder);
    WhisperCore core;
    LargeOnDeviceWhisperEngine engine(core);
    engine.refreshInstalled();

    auto transcribeTimed = [&](double& seconds) {
        QElapsedTimer t;
        t.start();
        auto text = QCoro::waitFor(engine.transcribe(audio, QStringLiteral("en")));
        seconds = t.nsecsElapsed() / 1e9;
        if (!text) qFatal("transcription failed: %s", qPrintable(text.error().message));
        return *text;
    };
    QTextStream out(stdout);
    if (mode == u"cold") {
        double first = 0, later = 0;
        const QString text = transcribeTimed(first);
        transcribeTimed(later);
        // What stays in memory between transcriptions while the model is kept.
        const double idle = residentMB("VmRSS:");
        out << "first " << first << " later " << later << " rss " << peakResidentMB() << " idle " << idle << " text " << text << "\n";
    } else {
        QElapsedTimer t;
        t.start();
        bool warmed = false;
        QObject::connect(&engine, &LargeOnDeviceWhisperEngine::warmedUp, [&] { warmed = true; });
        engine.prewarm();
        while (!engine.isLoaded()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double load = t.nsecsElapsed() / 1e9;
        while (!warmed) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double warmUp = t.nsecsElapsed() / 1e9 - load;
        double first = 0;
        transcribeTimed(first);
        out << "load " << load << " warmup " << warmUp << " first " << first << " rss " << peakResidentMB() << "\n";
    }
    return 0;
}

QMap<QString, double> childFigures(const QString& mode, const QString& model) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SUSSO_BENCH_CHILD", mode);
    env.insert("SUSSO_BENCH_MODEL", model);
    env.insert("SUSSO_BENCH_AUDIO", audioPath());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForFinished(-1);
    const QStringList words = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ');
    QMap<QString, double> figures;
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) figures[words[i]] = words[i + 1].toDouble();
    if (child.exitCode() != 0 || figures.isEmpty())
        std::printf("child %s failed: %s\n", qPrintable(mode), child.readAllStandardError().constData());
    return figures;
}

QString whisperCli() {
    const QString fromEnv = qEnvironmentVariable("SUSSO_WHISPER_CLI");
    if (!fromEnv.isEmpty()) return fromEnv;
    QProcess fetch;
    fetch.start(QStringLiteral(SUSSO_SOURCE_DIR "/scripts/fetch-whisper"), {"--cli"});
    fetch.waitForFinished(-1);
    return QString::fromUtf8(fetch.readAllStandardOutput()).trimmed();
}

// whisper-cli's wall time and peak memory, through GNU time.
std::pair<double, double> cliFigures(const QString& model) {
    static const QString cli = whisperCli();
    if (!QFileInfo(cli).isExecutable()) return {0, 0};
    QProcess process;
    process.start("/usr/bin/time", {"-f", "susso-time %e %M", cli, "-m", model, "-f", audioPath(), "-t", "2", "-l", "en", "-nt", "-np"});
    process.waitForFinished(-1);
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n'))
        if (line.startsWith("susso-time ")) {
            const QStringList parts = line.split(u' ');
            return {parts[1].toDouble(), parts[2].toDouble() / 1024.0};
        }
    return {0, 0};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("SUSSO_BENCH_CHILD"))
        return runChild(qEnvironmentVariable("SUSSO_BENCH_CHILD"), qEnvironmentVariable("SUSSO_BENCH_MODEL"),
                        qEnvironmentVariable("SUSSO_BENCH_AUDIO"));

    std::printf("10 s of audio (one 30 s window), 2 threads, large-v3-turbo dimensions\n");
    for (ggml_type weights : {GGML_TYPE_Q5_0, GGML_TYPE_F16}) {
        const QString model = modelFor(weights);
        const char* name = weights == GGML_TYPE_F16 ? "f16" : "q5_0";
        const auto cold = childFigures("cold", model);
        const auto warm = childFigures("warm", model);
        const auto [cliSeconds, cliMB] = cliFigures(model);
        std::printf("\n%s, %.0f MB file\n", name, QFileInfo(model).size() / 1048576.0);
        std::printf("  engine, a later transcription (s per window): %8.2f\n", cold.value("later"));
        std::printf("  engine, first transcription without pre-warm: %8.2f s (load included)\n", cold.value("first"));
        std::printf("  pre-warm: load %.2f s, then warm-up %.2f s\n", warm.value("load"), warm.value("warmup"));
        std::printf("  engine, first transcription after pre-warm:   %8.2f s (saves %.2f s)\n", warm.value("first"),
                    cold.value("first") - warm.value("first"));
        std::printf("  engine peak resident memory: %.0f MB (cold run), %.0f MB (pre-warmed run)\n", cold.value("rss"),
                    warm.value("rss"));
        std::printf("  engine resident memory between transcriptions, model kept: %.0f MB\n", cold.value("idle"));
        if (cliSeconds > 0)
            std::printf("  whisper-cli, whole run (load included):       %8.2f s, peak %.0f MB\n", cliSeconds, cliMB);
        else
            std::printf("  whisper-cli: not built (scripts/fetch-whisper --cli)\n");
        std::fflush(stdout);
    }
    return 0;
}
