// Stop to final transcript: a listening session of SECONDS (120) at INTERVAL-second chunks (10)
// on the scripted model of small.en's real dimensions, 2 threads, with the microphone fed in
// real time. Every chunk but the last is transcribed while recording goes on, so the wait after
// the stop should be about one chunk's inference; the anchor is the whole take transcribed at
// once after the stop. Prints the figures and the ratios.
//   bench_stop_to_final [SECONDS] [INTERVAL]
#include "BenchModels.h"
#include "engines/SmallOnDeviceWhisperEngine.h"
#include "engines/WhisperCore.h"
#include "listening/MicrophoneListeningSession.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"
#include "engines/SpeechScreen.h"
#include "support/engines/EngineGraph.h"
#include "support/listening/ListeningStandIns.h"
#include "support/platform/FakeDesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// The scripted model through the whisper.cpp core, as the small engine runs it, timing each request.
QCoro::Task<Result<QString>> transcribeSmall(WhisperCore& core, QString path, QString language) {
    WhisperDecoding decoding;
    decoding.language = language;
    return core.transcribe(BenchModels::smallEnModelPath(), SmallOnDeviceWhisperEngine::policy, path, decoding);
}

void transcribeOrDie(WhisperCore& core, const QString& path, const char* what) {
    if (!QCoro::waitFor(transcribeSmall(core, path, QStringLiteral("en")))) qFatal("%s", what);
}

class TimedCoreEngine : public TranscriptionEngine {
public:
    explicit TimedCoreEngine(WhisperCore& core) : core_(core) {}
    bool isAvailable() const override { return true; }
    TranscriptionEngineKind id() const override { return TranscriptionEngineKind::whisperLocal; }
    QCoro::Task<Result<QString>> transcribe(QString path, QString language) override {
        QElapsedTimer timer;
        timer.start();
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        auto request = transcribeSmall(core_, path, language);
        Result<QString> text = co_await request;
        --inFlight;
        secondsEach << timer.nsecsElapsed() / 1e9;
        co_return text;
    }
    QList<double> secondsEach;
    int inFlight = 0;
    int maxInFlight = 0;

private:
    WhisperCore& core_;
};

double mean(const QList<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.isEmpty() ? 0 : sum / double(values.size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120;
    const double interval = argc > 2 ? std::atof(argv[2]) : 10;
    QTemporaryDir dir;
    EngineGraph engines;  // the app's engines and their one core

    // Load the model before anything is timed, then time one chunk's inference on its own
    // (the session's own timings include the wait in the core's queue).
    transcribeOrDie(engines.core, BenchModels::tonePath(1), "the model does not load");
    QElapsedTimer alone;
    alone.start();
    transcribeOrDie(engines.core, BenchModels::tonePath(int(interval)), "a chunk failed");
    const double chunk = alone.nsecsElapsed() / 1e9;

    FakeDesktop fakes;
    FakeMicrophone* mic = fakes.microphone;
    TimedCoreEngine engine(engines.core);
    StandInListeningEngines listening(engines.selection);
    listening.chunks = [&engine] { return &engine; };
    listening.interval = interval;
    StandInMicrophone microphone;
    TextCleaner tidy(engines.keys);
    WordPipeline words(tidy);
    // The tone stands in for speech: it reaches the engine unscreened.
    const SpeechScreen everything(SpeechScreen::Mode::everything);
    MicrophoneListeningSession session(fakes.desktop, listening, microphone, everything, words, dir.path());

    QElapsedTimer clock;
    QTimer feeder;
    double fed = 0;
    int maxPending = 0;
    // 20 ms of tone per 20 ms of wall time, caught up if the event loop was late.
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        const double due = clock.nsecsElapsed() / 1e9;
        if (due > fed + 0.02) {
            const double step = std::floor((due - fed) / 0.02) * 0.02;
            mic->feedTone(step, 0.3, 220);
            fed += step;
        }
        maxPending = std::max(maxPending, session.pendingChunks());
    });

    QElapsedTimer stopToFinal;
    QObject::connect(&session, &ListeningSession::stateChanged, [&] {
        if (session.state() == MicrophoneListeningSession::State::recording && !clock.isValid()) {
            clock.start();
            feeder.start(20);
        }
        if (session.state() == MicrophoneListeningSession::State::idle && stopToFinal.isValid()) app.quit();
    });
    QTimer::singleShot(0, [&] { session.toggle(); });
    QTimer::singleShot(int(seconds * 1000) + 50, [&] {
        feeder.stop();
        std::printf("stopping: %d chunk(s) still waiting for their text\n", session.pendingChunks());
        stopToFinal.start();
        session.toggle();
    });
    app.exec();
    const double waited = stopToFinal.nsecsElapsed() / 1e9;

    // The anchor: the whole take at once, after the stop.
    const QString whole = dir.filePath("whole.wav");
    AudioFixtures::writeWav(whole, 16000, 1, AudioFixtures::tone(int(seconds), 16000, 1, 220));
    QElapsedTimer anchor;
    anchor.start();
    transcribeOrDie(engines.core, whole, "the whole take failed");
    const double wholeSeconds = anchor.nsecsElapsed() / 1e9;

    std::printf("session %.0f s in %.0f s chunks: %d chunks; one chunk's inference alone %.2f s; from a chunk's cut "
                "to its text %.2f s on average (queue included), the last %.2f s; at most %d chunks out at once\n",
                seconds, interval, int(engine.secondsEach.size()), chunk, mean(engine.secondsEach),
                engine.secondsEach.isEmpty() ? 0.0 : engine.secondsEach.last(), std::max(engine.maxInFlight, maxPending));
    std::printf("stop to final transcript: %.2f s = %.2f x one chunk's inference\n", waited, chunk > 0 ? waited / chunk : 0);
    std::printf("whole take transcribed after the stop: %.2f s = %.1f x the stop-to-final wait\n", wholeSeconds,
                waited > 0 ? wholeSeconds / waited : 0);
    return 0;
}
