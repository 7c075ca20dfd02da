// Live listening with the real PocketSphinx: flite speech (a second of silence after each
// sentence) fed into the microphone in real time, 20 ms at a time, through the listening
// session's live mode. Prints the CPU the live decoder takes while the speech plays (the
// decoding thread and the whole process, as a share of one core) and, for every word, the delay
// from its end in the audio (flite's own segment timings) to its first showing in the session's
// text, volatile or settled. The anchor: the same take recognised whole, after the fact.
//   bench_live_listening [ROUNDS]
#include "BenchModels.h"
#include "history/HistoryEntry.h"
#include "listening/MicrophoneListeningSession.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"
#include "engines/SpeechScreen.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "support/WavSamples.h"
#include "support/engines/EngineGraph.h"
#include "support/listening/ListeningStandIns.h"
#include "support/platform/FakeDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

const QStringList sentences{
    "The quick brown fox jumps over the lazy dog.",
    "Please call me tomorrow morning.",
    "I would like a cup of coffee.",
    "The weather is nice today.",
};

QString flite(const QStringList& args) {
    QProcess process;
    process.start("flite", QStringList{"-voice", "kal16"} + args);
    process.waitForFinished(30'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList plainWords(const QString& text) {
    QString plain = text.toLower();
    plain.remove(QRegularExpression("[^a-z' ]"));
    return plain.split(u' ', Qt::SkipEmptyParts);
}

// One sentence: its samples and when each of its words ends, in seconds from its start.
struct Spoken {
    std::vector<std::int16_t> samples;
    QStringList words;
    QList<double> ends;
};

// flite prints every segment with its end time; the phones of each word said alone tell
// which segments are that word's.
std::optional<Spoken> speak(const QString& sentence, const QString& dir) {
    Spoken spoken;
    const QString path = dir + "/sentence.wav";
    if (!AudioFixtures::speak(sentence, path)) return std::nullopt;
    spoken.samples = WavSamples::read(path).samples;
    QList<std::pair<QString, double>> segments;
    for (const QString& item : flite({"-psdur", "-t", sentence, "-o", "none"}).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const auto parts = item.split(u':');
        if (parts.size() == 2 && parts[0] != u"pau") segments.append({parts[0], parts[1].toDouble()});
    }
    // A word said alone may differ from the same word in the sentence ("a" alone is "ey", "ax"
    // in a sentence) but keeps its number of phones.
    int at = 0;
    for (const QString& word : plainWords(sentence)) {
        QStringList phones = flite({"-ps", "-t", word, "-o", "none"}).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        phones.removeAll("pau");
        at += int(phones.size());
        if (at > segments.size()) return std::nullopt;
        spoken.words << word;
        spoken.ends << segments[at - 1].second;
    }
    if (at != segments.size()) return std::nullopt;
    return spoken;
}

// CPU seconds of every thread of this process, by thread id.
std::map<int, double> threadCpu() {
    std::map<int, double> out;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString& tid : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + tid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(u')') + 2).split(u' ');
        if (fields.size() > 12) out[tid.toInt()] = (fields[11].toDouble() + fields[12].toDouble()) / tick;
    }
    return out;
}

double processCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(QList<double> values) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double quantile(QList<double> values, double q) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, qsizetype(q * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;

    // The take: each sentence, then a second of silence. Word ends in seconds of the take.
    std::vector<std::int16_t> take;
    QStringList words;
    QList<double> ends;
    for (const QString& sentence : sentences) {
        const auto spoken = speak(sentence, dir.path());
        if (!spoken) qFatal("flite could not speak \"%s\"", qPrintable(sentence));
        const double offset = double(take.size()) / 16000;
        for (int i = 0; i < spoken->words.size(); ++i) {
            words << spoken->words[i];
            ends << offset + spoken->ends[i];
        }
        take.insert(take.end(), spoken->samples.begin(), spoken->samples.end());
        take.insert(take.end(), 16000, 0);
    }
    const double takeSeconds = double(take.size()) / 16000;

    auto recognizer = std::make_shared<PocketSphinxRecognizer>();
    FakeDesktop fakes;
    fakes.desktop.recognizer = recognizer;
    FakeMicrophone* mic = fakes.microphone;
    EngineGraph engines(recognizer.get());  // the app's engines: System speech hears live and transcribes the take again

    // Live listening with System speech chosen: no second pass.
    StandInListeningEngines listening(engines.selection);
    listening.forcedMode = [] { return std::optional(ListenMode::live); };
    listening.chosenOne = [&engines] { return engines.engines.engine(TranscriptionEngineKind::systemSpeech); };
    StandInMicrophone microphone;
    TextCleaner tidy(engines.keys);
    WordPipeline pipeline(tidy);
    const SpeechScreen speech;
    QTemporaryDir recordings;

    QList<double> delays, threadShares, processShares, loads;
    int heardTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        MicrophoneListeningSession session(fakes.desktop, listening, microphone, speech, pipeline, recordings.path());
        // When each word of the take first showed, as seconds since the first sample was fed.
        QList<double> shown(words.size(), -1);
        std::atomic<qint64> startNs{0};
        auto sinceStart = [&] {
            const qint64 t0 = startNs.load();
            return t0 ? (SteadyClock::now().time_since_epoch().count() - t0) / 1e9 : 0.0;
        };
        QObject::connect(&session, &MicrophoneListeningSession::transcriptChanged, [&] {
            // The words heard so far, matched in order against the words said (a word heard wrong
            // or not at all leaves a gap).
            const QStringList heard = plainWords(session.liveTranscript() + ' ' + session.volatileText());
            int next = 0;
            for (const QString& h : heard) {
                for (int k = next; k < std::min<qsizetype>(words.size(), next + 4); ++k) {
                    if (words[k] != h) continue;
                    if (shown[k] < 0) shown[k] = sinceStart();
                    next = k + 1;
                    break;
                }
            }
        });

        QElapsedTimer loading;
        loading.start();
        session.toggle();
        while (session.state() != MicrophoneListeningSession::State::recording) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        loads << loading.nsecsElapsed() / 1e9;
        if (!session.isLive()) qFatal("live listening did not start");

        const auto before = threadCpu();
        const double processBefore = processCpu();
        QEventLoop playing;
        std::thread feeder([&] {
            const auto t0 = SteadyClock::now();
            startNs = t0.time_since_epoch().count();
            constexpr std::size_t step = 320;  // 20 ms
            for (std::size_t at = 0; at < take.size(); at += step) {
                std::this_thread::sleep_until(t0 + std::chrono::microseconds(std::int64_t(at) * 1'000'000 / 16000));
                mic->feed(std::vector<std::int16_t>(take.begin() + at, take.begin() + std::min(at + step, take.size())));
            }
            QMetaObject::invokeMethod(&playing, &QEventLoop::quit, Qt::QueuedConnection);
        });
        playing.exec();
        feeder.join();
        const auto after = threadCpu();
        const double processSpent = processCpu() - processBefore;
        // The decoding thread is the busiest one besides the main thread.
        double busiest = 0;
        for (const auto& [tid, cpu] : after) {
            const auto was = before.find(tid);
            const double spent = cpu - (was == before.end() ? 0 : was->second);
            if (tid != getpid()) busiest = std::max(busiest, spent);
            if (qEnvironmentVariableIsSet("SUSSO_BENCH_THREADS") && spent > 0.05) {
                QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
                comm.open(QIODevice::ReadOnly);
                std::printf("  thread %d (%s): %.2f s\n", tid, comm.readAll().trimmed().constData(), spent);
            }
        }
        session.toggle();
        while (session.state() != MicrophoneListeningSession::State::idle) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        int heard = 0;
        for (int i = 0; i < words.size(); ++i) {
            if (shown[i] < 0) continue;
            ++heard;
            delays << shown[i] - ends[i];
        }
        heardTotal += heard;
        threadShares << busiest / takeSeconds;
        processShares << processSpent / takeSeconds;
        std::printf("round %d: %d of %d words shown while playing; decoder thread %.1f %% of a core, whole process %.1f %%; "
                    "start to recording %.2f s\n",
                    round + 1, heard, int(words.size()), 100 * busiest / takeSeconds, 100 * processSpent / takeSeconds,
                    loads.last());
    }

    // The anchor: the whole take recognised at once.
    const double anchorBefore = processCpu();
    QElapsedTimer anchor;
    anchor.start();
    const auto whole = recognizer->recognize("en-US", std::vector<short>(take.begin(), take.end()));
    const double anchorWall = anchor.nsecsElapsed() / 1e9;
    const double anchorCpu = processCpu() - anchorBefore;

    std::printf("take: %.1f s, %d words, %d rounds\n", takeSeconds, int(words.size()), rounds);
    std::printf("CPU while the speech plays (median of rounds): decoder thread %.1f %% of one core, whole process %.1f %%\n",
                100 * median(threadShares), 100 * median(processShares));
    // A word can show before its end, when the recogniser guesses it from its first sounds.
    std::printf("end of a word to the word on screen: median %.0f ms, 90th percentile %.0f ms, worst %.0f ms, "
                "earliest %.0f ms (%d of %d words shown)\n",
                1000 * median(delays), 1000 * quantile(delays, 0.9), 1000 * quantile(delays, 1.0),
                1000 * quantile(delays, 0.0), heardTotal, int(words.size()) * rounds);
    std::printf("start to recording (the recogniser's model loads; the microphone is tapped meanwhile): median %.2f s\n", median(loads));
    std::printf("anchor, the whole take recognised at once: %.2f s wall, %.2f s CPU = %.1f %% of the take's length "
                "(%s); live decoding costs %.2f x that CPU\n",
                anchorWall, anchorCpu, 100 * anchorCpu / takeSeconds, whole ? "ok" : "failed",
                anchorCpu > 0 ? median(threadShares) * takeSeconds / anchorCpu : 0);
    return 0;
}
