// Key up to text at the cursor, through the real app under scripts/with-desktop: Alt+Space held
// through XTEST while flite speech plays into the virtual microphone, released, and the time
// until the words are in a target window's text field, split into its steps from the app's
// own time-stamped log. Once with System speech, once with a scripted model of small.en's
// real dimensions; beside each, the same take through `susso transcribe` (the engine's own
// time, less the process's start-up) and the decoding of the take on its own. Then a 90 s take
// with the scripted model, which the app hears in pieces while the key is held: key up to text
// against one piece's inference (the app's log times each piece) and against the same take
// transcribed whole through `susso transcribe`.
//
//   scripts/with-desktop build/bench/bench_key_up_to_text [repetitions] [system-only | repetitions of the 90 s take]
//   scripts/with-wayland build/bench/bench_key_up_to_text [repetitions]
//   scripts/with-mutter build/bench/bench_key_up_to_text [repetitions]
// Under sway the hotkey goes down and up as `susso press`/`release` (what a key binding
// runs), the words are typed or pasted through the virtual keyboard into a Wayland-native
// target, and the clipboard goes through data-control. Under mutter the same commands, and the
// clipboard and Ctrl+V go through mutter's remote desktop sessions.
#include "AppLogLines.h"
#include "BenchModels.h"
#include "DictationKey.h"
#include "engines/AudioPCMDecoder.h"
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/engines/AudioFixtures.h"
#include "support/engines/WhisperModelWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

using BenchModels::cacheDir;

// The scripted model with small.en's dimensions, shared with the whisper.cpp core's benchmark.
QString scriptedModel() { return BenchModels::smallEnModelPath(); }

using AppLogLines::timeOf;

struct Steps {
    double stop = 0, engine = 0, tidy = 0, toInject = 0, pasteKeys = 0, arrival = 0, total = 0;
};

double median(QList<double> values) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Wall time of a finished process run, in ms; the best of `runs`.
double bestRun(const QStringList& args, const QProcessEnvironment& env, int runs) {
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        p.start(QStringLiteral(SUSSO_BINARY), args);
        p.waitForFinished(600'000);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The medians of one path through the app, and the same take through the command line.
struct Figures {
    qsizetype runs = 0;
    double total = 0, stop = 0, engine = 0, tidy = 0, toInject = 0, pasteKeys = 0, arrival = 0, overhead = 0;
    double command = 0, startUp = 0, decode = 0;
    double hold = 0;  // seconds the key was held
    bool decoded = false;
    QList<double> pieces;  // each piece's inference but the first (which loads the model), ms
    int heldPieces = 0;    // pieces heard while the key was held
};

// With `afterRelease`, System speech hears the take whole after the release, as before it
// decoded while the key was held.
Figures measure(const QString& engineId, const QString& speech, int repetitions, bool afterRelease = false) {
    QTemporaryDir home;
    const QString models = home.path() + "/data/Susso/whisper-models";
    QDir().mkpath(models);
    if (engineId == u"whisper-local" && !QFile::link(scriptedModel(), models + "/ggml-small.en.bin"))
        qFatal("couldn't place the scripted model");
    {
        QSettings settings(home.path() + "/config/Susso/susso.conf", QSettings::IniFormat);
        settings.setValue("transcriptionEngine", engineId);
        settings.setValue("firstRunDone", true);
        settings.setValue("showCompanion", false);
    }
    TextTarget target(home.path());
    if (!target.start()) qFatal("the target did not start");
    SussoProcess susso(home.path());
    QProcessEnvironment env = susso.environment();
    env.insert("QT_MESSAGE_PATTERN", "%{time boot} %{message}");
    if (afterRelease) env.insert("SUSSO_DECODE_AFTER_RELEASE", "1");
    susso.process().setProcessEnvironment(env);
    susso.start();
    if (!susso.waitForLog("launch finished", 30'000)) qFatal("the app did not start");

    QList<double> stop, engine, tidy, toInject, pasteKeys, arrival, total, holds, pieces;
    int heldPieces = 0;
    static const QRegularExpression pieceHeard(QStringLiteral("pieces: piece (\\d+) heard in (\\d+) ms"));
    for (int rep = 0; rep < repetitions; ++rep) {
        target.command("set ");
        const int changesBefore = target.changeTimes().size();
        const qsizetype logFrom = susso.log().size();
        QElapsedTimer holding;
        holding.start();
        DictationKey::press(susso, true);
        (void)DesktopDriver::waitUntil([&] { susso.waitForLog(QString(), 0); return susso.log().indexOf("dictation: recording", logFrom) >= 0; }, 10'000);
        DesktopDriver::run("paplay", {"--device=vmic_sink", speech}, 300'000);
        QTest::qWait(300);
        const double held = double(holding.elapsed()) / 1000.0;
        DictationKey::press(susso, false);
        if (!DesktopDriver::waitUntil([&] { return target.changeTimes().size() > changesBefore; }, 120'000)) {
            std::printf("  repetition %d: no text arrived\n", rep + 1);
            continue;
        }
        (void)DesktopDriver::waitUntil([&] { susso.waitForLog(QString(), 0); return susso.log().indexOf("clipboard dealt with", logFrom) >= 0; }, 5'000);
        const auto lines = AppLogLines::timed(susso.log().mid(logFrom));
        const qint64 keyUp = timeOf(lines, "dictation: key up", 0);
        const qint64 stopped = timeOf(lines, "dictation: transcribing", keyUp);
        const qint64 answered = timeOf(lines, "dictation: engine answered", stopped);
        const qint64 tidied = timeOf(lines, "dictation: tidied", answered);
        const qint64 injecting = timeOf(lines, "dictation: injecting", tidied);
        const qint64 keys = timeOf(lines, "injection: paste keys sent", injecting);
        const qint64 landed = target.changeTimes().at(changesBefore);
        if (keyUp < 0 || stopped < 0 || answered < 0 || tidied < 0 || injecting < 0 || keys < 0) {
            std::printf("  repetition %d: a step is missing from the log\n", rep + 1);
            continue;
        }
        for (const auto& [ms, text] : lines) {
            const auto m = pieceHeard.match(text);
            if (!m.hasMatch()) continue;
            std::printf("    piece %s: %s ms, %s\n", qPrintable(m.captured(1)), qPrintable(m.captured(2)),
                        ms < keyUp ? "while held" : "after the release");
            if (ms < keyUp) ++heldPieces;
            if (m.captured(1) != u"1") pieces << m.captured(2).toDouble();
        }
        stop << double(stopped - keyUp);
        engine << double(answered - stopped);
        tidy << double(tidied - answered);
        toInject << double(injecting - tidied);
        pasteKeys << double(keys - injecting);
        arrival << double(landed - keys);
        total << double(landed - keyUp);
        holds << held;
        std::printf("  repetition %d: %lld ms (\"%s\")\n", rep + 1, landed - keyUp, qPrintable(target.text().left(60)));
        std::fflush(stdout);
    }
    susso.terminate();

    // The same take through the command line, less the start-up of a process that does nothing.
    QProcessEnvironment cli = QProcessEnvironment::systemEnvironment();
    cli.insert("XDG_DATA_HOME", home.path() + "/data");
    cli.insert("XDG_CONFIG_HOME", home.path() + "/config");
    const double floor = bestRun({"--version"}, cli, 3);
    const double command = bestRun({"transcribe", "--engine", engineId, speech}, cli, 3);
    QElapsedTimer decodeTimer;
    decodeTimer.start();
    const auto samples = AudioPCMDecoder::monoFloat(speech, 16000);
    const double decode = double(decodeTimer.nsecsElapsed()) / 1e6;

    const double fixedWait = 35;  // between the clipboard write and Ctrl+V
    Figures f;
    f.runs = total.size();
    f.hold = median(holds);
    f.total = median(total);
    f.stop = median(stop);
    f.engine = median(engine);
    f.tidy = median(tidy);
    f.toInject = median(toInject);
    f.pasteKeys = median(pasteKeys);
    f.arrival = median(arrival);
    f.overhead = f.stop + f.tidy + f.toInject + (f.pasteKeys - fixedWait) + f.arrival;
    f.command = command;
    f.startUp = floor;
    f.decode = decode;
    f.decoded = bool(samples);
    f.pieces = pieces;
    f.heldPieces = heldPieces;
    return f;
}

// One column per path, the split of key up to text in rows.
void print(const QString& title, const QList<std::pair<QString, Figures>>& columns) {
    std::printf("%s\n  %-34s", qPrintable(title), "");
    for (const auto& [name, f] : columns) std::printf(" %18s", qPrintable(name));
    std::printf("\n");
    auto row = [&](const char* label, double Figures::*field) {
        std::printf("  %-34s", label);
        for (const auto& [name, f] : columns) std::printf(" %15.1f ms", f.*field);
        std::printf("\n");
    };
    std::printf("  %-34s", "runs (medians below)");
    for (const auto& [name, f] : columns) std::printf(" %18lld", qlonglong(f.runs));
    std::printf("\n");
    row("key up to text in the target", &Figures::total);
    row("stopping the recording", &Figures::stop);
    row("the engine (decoding included)", &Figures::engine);
    row("the tidy pass (off)", &Figures::tidy);
    row("to the injection", &Figures::toInject);
    row("clipboard, 35 ms, Ctrl+V", &Figures::pasteKeys);
    row("Ctrl+V to text in the target", &Figures::arrival);
    row("the flow's own overhead", &Figures::overhead);
    const Figures& last = columns.last().second;
    std::printf("  (overhead: beyond the engine and the 35 ms wait; decoding the take's file alone: %.1f ms, %s)\n",
                last.decode, last.decoded ? "ok" : "failed");
    std::printf("  susso transcribe, same take     %8.1f ms   (start-up %.1f ms: engine %.1f ms)\n", last.command,
                last.startUp, last.command - last.startUp);
    if (columns.size() == 2) {
        const Figures& before = columns.first().second;
        std::printf("  key up to text, after / before: %.3f   (the engine: %.3f)\n", last.total / std::max(1.0, before.total),
                    last.engine / std::max(1.0, before.engine));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// About 90 s of flite speech: sentences with 0.6 s of silence after each.
QString longSpeech() {
    const QString path = cacheDir() + "/dictation-speech-90s.wav";
    if (QFileInfo::exists(path)) return path;
    const QStringList sentences = {
        QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank."),
        QStringLiteral("We walked along the harbour and watched the boats come in before the rain."),
        QStringLiteral("Please send the report to the whole team by the end of the week."),
        QStringLiteral("The meeting on Thursday moves to the small room on the second floor."),
    };
    const QString gap = cacheDir() + "/pause-0.6s.wav";
    if (!DesktopDriver::run("sox", {"-n", "-r", "16000", "-c", "1", "-b", "16", gap, "trim", "0", "0.6"})) return {};
    QStringList parts;
    for (int i = 0; i < sentences.size(); ++i) {
        const QString part = cacheDir() + QStringLiteral("/sentence-%1.wav").arg(i);
        if (!QFileInfo::exists(part) && !AudioFixtures::speak(sentences[i], part)) return {};
        parts << part;
    }
    QStringList args;
    double seconds = 0;
    for (int i = 0; seconds < 92; ++i) {
        const QString part = parts[i % parts.size()];
        args << part << gap;
        seconds += double(QFileInfo(part).size() - 44) / 32000 + 0.6;
    }
    const QString joined = path + ".joined.wav";
    args << joined;
    const bool made = DesktopDriver::run("sox", args, 60'000) && DesktopDriver::run("sox", {joined, path, "trim", "0", "90"}, 60'000);
    QFile::remove(joined);
    return made ? path : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    if (!DesktopDriver::harnessPresent() && !DictationKey::underWayland()) {
        std::fprintf(stderr, "Run under scripts/with-desktop, scripts/with-wayland or scripts/with-mutter.\n");
        return 2;
    }
    if (DictationKey::underWayland()) {
        qputenv("SUSSO_TARGET_QPA", "wayland");
        qputenv("SUSSO_APP_QPA", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");
    }
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString speech = cacheDir() + "/dictation-speech.wav";
    if (!QFileInfo::exists(speech) &&
        !AudioFixtures::speak(QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank."), speech))
        qFatal("flite or sox failed");
    // System speech: the take heard whole after the release (before), and decoded while the key
    // is held (after), in the same run.
    const Figures before = measure(QStringLiteral("apple-speech"), speech, repetitions, true);
    const Figures after = measure(QStringLiteral("apple-speech"), speech, repetitions);
    print(QStringLiteral("apple-speech (System speech), the key held %1 s").arg(after.hold, 0, 'f', 1),
          {{QStringLiteral("whole take after"), before}, {QStringLiteral("decoded while held"), after}});
    if (argc > 2 && QByteArray(argv[2]) == "system-only") return 0;
    print(QStringLiteral("whisper-local"), {{QStringLiteral("whole take after"), measure(QStringLiteral("whisper-local"), speech, repetitions)}});
    // The long take: one repetition unless asked for more, each takes a minute and a half.
    const QString longTake = longSpeech();
    if (longTake.isEmpty()) qFatal("flite or sox failed");
    std::printf("A 90 s take, heard in pieces while held:\n");
    const Figures pieced = measure(QStringLiteral("whisper-local"), longTake, argc > 2 ? std::max(1, atoi(argv[2])) : 1);
    const double onePiece = median(pieced.pieces);
    const double whole = pieced.command - pieced.startUp;
    std::printf("90 s take, whisper-local (the scripted small.en-size model):\n");
    std::printf("  key up to text, in pieces        %8.1f ms\n", pieced.total);
    std::printf("  one piece's inference (anchor)   %8.1f ms   (median of %lld pieces after the first; %d heard while held)\n",
                onePiece, qlonglong(pieced.pieces.size()), pieced.heldPieces);
    std::printf("  the take whole after the release %8.1f ms   (susso transcribe, less its start-up; the model's load included)\n",
                whole);
    std::printf("  in pieces / one piece: %.2f   whole / one piece: %.2f   whole / in pieces: %.2f\n",
                pieced.total / std::max(1.0, onePiece), whole / std::max(1.0, onePiece), whole / std::max(1.0, pieced.total));
    std::fflush(stdout);
    return 0;
}
