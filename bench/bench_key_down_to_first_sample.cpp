// Hotkey down to the take's first sound, through the real app: the dictation hotkey goes down
// (XTEST on X11, `susso press` under sway and mutter, as a desktop's key binding runs it) and
// the time until the first samples of the take reach the recording, from the app's own
// time-stamped log. On X11 the start is the key event's own server time, so the figure holds
// everything from the key to the sound: the grab, the flow, the sound server. Under the
// Wayland harnesses it starts when the press command is started.
//
//   scripts/with-desktop build/bench/bench_key_down_to_first_sample [repetitions]
//   scripts/with-wayland build/bench/bench_key_down_to_first_sample [repetitions]
//
// The anchor, in the same run: a bare recording started by the sound server's own recorder
// (`parecord`), from its start to its first bytes on disk, which no app can beat.
#include "AppLogLines.h"
#include "DictationKey.h"
#include "support/DesktopDriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// CLOCK_MONOTONIC in ms: the clock of the log's "%{time boot}" and of the X server's events.
qint64 monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

double median(QList<double> values) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double largest(const QList<double>& values) { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }

// The X server's time of the logged key press, moved onto the full monotonic clock (the server
// keeps it in 32 bits of ms).
qint64 keyEventTime(const QList<std::pair<qint64, QString>>& lines) {
    static const QRegularExpression at(QStringLiteral("hotkey: key down at server time (\\d+)"));
    for (const auto& [ms, text] : lines) {
        const auto m = at.match(text);
        if (!m.hasMatch()) continue;
        const qint64 server = m.captured(1).toLongLong();
        return ms - ((ms - server) & 0xffffffffLL);
    }
    return -1;
}

// parecord from its start to its first bytes of sound: the sound server's own floor.
QList<double> soundServerFloor(int repetitions, const QString& dir) {
    QList<double> figures;
    for (int rep = 0; rep < repetitions; ++rep) {
        const QString path = dir + QStringLiteral("/floor-%1.raw").arg(rep);
        QProcess recorder;
        QElapsedTimer timer;
        timer.start();
        recorder.start(QStringLiteral("parecord"),
                       {"--raw", "--format=s16le", "--rate=16000", "--channels=1", "--latency-msec=20", path});
        bool arrived = false;
        while (!arrived && timer.elapsed() < 5'000) {
            arrived = QFileInfo(path).size() > 0;
            if (!arrived) QThread::usleep(200);
        }
        if (arrived) figures << double(timer.nsecsElapsed()) / 1e6;
        recorder.terminate();
        recorder.waitForFinished(3'000);
        QFile::remove(path);
        QTest::qWait(300);
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!DesktopDriver::harnessPresent() && !DictationKey::underWayland()) {
        std::fprintf(stderr, "Run under scripts/with-desktop, scripts/with-wayland or scripts/with-mutter.\n");
        return 2;
    }
    if (DictationKey::underWayland()) qputenv("SUSSO_APP_QPA", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    QTemporaryDir home;
    {
        QSettings settings(home.path() + "/config/Susso/susso.conf", QSettings::IniFormat);
        settings.setValue("transcriptionEngine", "apple-speech");
        settings.setValue("firstRunDone", true);
        settings.setValue("showCompanion", false);
    }
    SussoProcess susso(home.path());
    QProcessEnvironment env = susso.environment();
    env.insert("QT_MESSAGE_PATTERN", "%{time boot} %{message}");
    susso.process().setProcessEnvironment(env);
    susso.start();
    if (!susso.waitForLog("launch finished", 30'000)) qFatal("the app did not start");
    QTest::qWait(1000);

    QList<double> figures;
    const bool serverTime = !DictationKey::underWayland();
    for (int rep = 0; rep < repetitions; ++rep) {
        const qsizetype logFrom = susso.log().size();
        const qint64 pressedAt = monotonicMs();
        DictationKey::press(susso, true);
        const bool sounded = DesktopDriver::waitUntil([&] {
            susso.waitForLog(QString(), 0);
            return susso.log().indexOf("capture: first samples", logFrom) >= 0;
        }, 10'000);
        // A tap: the app drops it unheard, and the microphone stops until the next press.
        DictationKey::press(susso, false);
        (void)DesktopDriver::waitUntil([&] { susso.waitForLog(QString(), 0); return susso.log().indexOf("dictation: idle", logFrom) >= 0; }, 10'000);
        QTest::qWait(700);
        if (!sounded) {
            std::printf("  repetition %d: no sound reached the take\n", rep + 1);
            continue;
        }
        const auto lines = AppLogLines::timed(susso.log().mid(logFrom));
        qint64 start = serverTime ? keyEventTime(lines) : pressedAt;
        const qint64 first = AppLogLines::timeOf(lines, QStringLiteral("capture: first samples"), 0);
        if (start < 0 || first < 0) {
            std::printf("  repetition %d: a step is missing from the log\n", rep + 1);
            continue;
        }
        figures << double(first - start);
        std::printf("  repetition %d: %lld ms\n", rep + 1, first - start);
        std::fflush(stdout);
    }
    susso.terminate();

    const QList<double> floor = soundServerFloor(repetitions, home.path());
    std::printf("\nkey down to the take's first sound, %s, %lld presses:\n",
                serverTime ? "from the key event's server time" : "from the start of `susso press`", qlonglong(figures.size()));
    std::printf("  median %6.1f ms   longest %6.1f ms\n", median(figures), largest(figures));
    std::printf("anchor: parecord's start to its first bytes, %lld runs:\n", qlonglong(floor.size()));
    std::printf("  median %6.1f ms   longest %6.1f ms\n", median(floor), largest(floor));
    std::printf("ratio (median) app / parecord: %.2f\n", median(figures) / std::max(1.0, median(floor)));
    return 0;
}
