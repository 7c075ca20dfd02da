// The bot's frames while a dictation is pasted, through the real app: the bot animates, the
// user's clipboard holds several formats (so the paste saves and restores all of them), a take
// of speech is dictated with System speech and pasted into a target window. Qt Quick's render
// loop logs every frame with its time; the intervals between frames that overlap the paste
// (from "dictation: injecting" to "injection: clipboard dealt with") are the figure, beside
// the intervals of the same run outside the pastes, and those around a bare key press sent by
// the desktop's own key tool with no paste (the anchors).
//
//   scripts/with-desktop build/bench/bench_paste_frame_gaps [repetitions]
//   SUSSO_XWAYLAND=1 scripts/with-wayland build/bench/bench_paste_frame_gaps [repetitions]
// or bench/paste_frame_gaps.sh for both. Prints figures; asserts nothing.
#include "BenchModels.h"
#include "DictationKey.h"
#include "support/DesktopDriver.h"
#include "support/dictation/TextTarget.h"
#include "support/engines/AudioFixtures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// "  1234.567 message" lines of the app's log: the monotonic time in ms of each message.
QList<std::pair<double, QString>> timedLines(const QString& log) {
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+\\.\\d{3}) (.*)$"));
    QList<std::pair<double, QString>> lines;
    for (const QString& text : log.split('\n')) {
        const auto m = line.match(text);
        if (m.hasMatch()) lines.append({m.captured(1).toDouble() * 1000, m.captured(2)});
    }
    return lines;
}

// A frame drawn, as the render loop logs it (on the GUI thread or its render thread).
const QRegularExpression& frameLine() {
    static const QRegularExpression line(QStringLiteral("frame rendered in|Frame rendered with"), QRegularExpression::CaseInsensitiveOption);
    return line;
}

double quantile(QList<double> values, double q) {
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, qsizetype(q * double(values.size())))];
}

void print(const char* what, const QList<double>& gaps) {
    std::printf("  %-24s %5lld intervals  median %5.1f  p90 %5.1f  p99 %5.1f  longest %6.1f ms\n", what, qlonglong(gaps.size()),
                quantile(gaps, 0.5), quantile(gaps, 0.9), quantile(gaps, 0.99), quantile(gaps, 1.0));
    // The distribution in bins of 10 ms.
    QList<int> bins(8, 0);
    for (double gap : gaps) ++bins[std::min<qsizetype>(bins.size() - 1, qsizetype(gap / 10))];
    std::printf("  %-24s", "");
    for (int i = 0; i < bins.size(); ++i)
        std::printf(i + 1 < bins.size() ? " <%d:%d" : " >=%d:%d", i + 1 < bins.size() ? (i + 1) * 10 : i * 10, bins[i]);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const auto target = runTextTargetIfAsked()) return *target;
    if (!DesktopDriver::harnessPresent() && !DictationKey::underWayland()) {
        std::fprintf(stderr, "Run under scripts/with-desktop or scripts/with-wayland.\n");
        return 2;
    }
    if (DictationKey::underWayland()) {
        qputenv("SUSSO_TARGET_QPA", "wayland");
        qputenv("SUSSO_APP_QPA", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");
    }
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString speech = BenchModels::cacheDir() + "/paste-speech.wav";
    if (!QFileInfo::exists(speech) && !AudioFixtures::speak(QStringLiteral("Hello there, these words are pasted."), speech))
        qFatal("flite or sox failed");

    QTemporaryDir home;
    {
        QSettings settings(home.path() + "/config/Susso/susso.conf", QSettings::IniFormat);
        settings.setValue("transcriptionEngine", "apple-speech");
        settings.setValue("firstRunDone", true);
        settings.setValue("showCompanion", true);
    }
    TextTarget target(home.path());
    if (!target.start()) qFatal("the target did not start");
    SussoProcess susso(home.path());
    QProcessEnvironment env = susso.environment();
    env.insert("QT_MESSAGE_PATTERN", "%{time boot} %{message}");
    // Every frame the render loop draws, with its time.
    env.insert("QT_LOGGING_RULES", "com.orvane.susso.*.debug=true\nqt.scenegraph.time.renderloop.debug=true");
    // An animated face, so that the bot draws all the time.
    env.insert("SUSSO_BOT_MOOD", "galaxy");
    susso.process().setProcessEnvironment(env);
    susso.start();
    if (!susso.waitForLog("launch finished", 30'000)) qFatal("the app did not start");
    if (!susso.waitForLog(frameLine(), 20'000)) qFatal("the bot drew no frame (is the render loop's log on?)");
    QTest::qWait(1000);
    // The pointer keeps moving near the bot, which then follows it at its full rate: a bot at
    // rest draws only when its face changes, and a stall would not show in its frames.
    const QString bot = DesktopDriver::run("xdotool", {"search", "--onlyvisible", "--name", "^Susso bot$"}).value_or(QString()).section('\n', 0, 0);
    QMap<QString, int> geometry;
    for (const QString& line : DesktopDriver::run("xdotool", {"getwindowgeometry", "--shell", bot}).value_or(QString()).split('\n'))
        if (line.contains('=')) geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    const int cx = geometry["X"] + geometry["WIDTH"] / 2, cy = geometry["Y"] + geometry["HEIGHT"] / 2;
    QProcess pointer;
    pointer.start("bash", {"-c", QStringLiteral("while :; do for dx in -120 -90 -60 -90; do xdotool mousemove $((%1 + dx)) %2; "
                                                "sleep 0.25; done; done").arg(cx).arg(cy - 40)});
    QTest::qWait(1000);
    target.command("focus");

    QList<std::pair<double, double>> pastes;  // from injecting to the clipboard dealt with
    for (int rep = 0; rep < repetitions; ++rep) {
        target.command("set ");
        // The user's clipboard: on X11 text, HTML and an image, owned by the target; under sway
        // text from wl-copy (offered under five names), which the paste can put back whole.
        if (DictationKey::underWayland())
            DesktopDriver::run("wl-copy", {"the user's own words"});
        else
            target.command("own-clipboard");
        QTest::qWait(200);
        const qsizetype logFrom = susso.log().size();
        DictationKey::press(susso, true);
        (void)DesktopDriver::waitUntil([&] { susso.waitForLog(QString(), 0); return susso.log().indexOf("dictation: recording", logFrom) >= 0; }, 10'000);
        DesktopDriver::run("paplay", {"--device=vmic_sink", speech}, 60'000);
        QTest::qWait(300);
        DictationKey::press(susso, false);
        const bool dealt = DesktopDriver::waitUntil([&] {
            susso.waitForLog(QString(), 0);
            return susso.log().indexOf("clipboard dealt with", logFrom) >= 0;
        }, 60'000);
        const auto lines = timedLines(susso.log().mid(logFrom));
        double from = -1, to = -1;
        for (const auto& [ms, text] : lines) {
            if (from < 0 && text.contains("dictation: injecting")) from = ms;
            if (from >= 0 && text.contains("clipboard dealt with")) {
                to = ms;
                break;
            }
        }
        if (!dealt || from < 0 || to < 0) {
            std::printf("  repetition %d: no paste in the log\n", rep + 1);
            continue;
        }
        pastes.append({from, to});
        std::printf("  repetition %d: pasted in %.0f ms (\"%s\")\n", rep + 1, to - from, qPrintable(target.text().left(50)));
        std::fflush(stdout);
        QTest::qWait(1000);
    }
    // The anchor beside the pastes: the same kind of key press sent by the desktop's own key
    // tool with no paste around it (wtype under sway, xdotool on X11), in windows as long as a
    // paste's. Under sway a virtual keyboard that starts typing makes XWayland compile a
    // keymap, which stops the X server, and every X window with it, for as long as it takes.
    QList<std::pair<double, double>> bareKeys;
    for (int rep = 0; rep < repetitions; ++rep) {
        const double from = double(QDeadlineTimer::current().deadlineNSecs()) / 1e6;
        if (DictationKey::underWayland())
            DesktopDriver::run("wtype", {"-k", "Shift_L"});
        else
            DesktopDriver::run("xdotool", {"key", "shift"});
        const double pasteLength = pastes.isEmpty() ? 500 : pastes.value(rep % pastes.size()).second - pastes.value(rep % pastes.size()).first;
        QTest::qWait(std::max(0, int(pasteLength - (double(QDeadlineTimer::current().deadlineNSecs()) / 1e6 - from))));
        bareKeys.append({from, double(QDeadlineTimer::current().deadlineNSecs()) / 1e6});
        QTest::qWait(1000);
    }

    QTest::qWait(500);
    pointer.kill();
    pointer.waitForFinished();
    susso.waitForLog(QString(), 0);

    // SUSSO_BENCH_LOG=file keeps the app's log for a closer look.
    if (const QString keep = qEnvironmentVariable("SUSSO_BENCH_LOG"); !keep.isEmpty()) {
        QFile file(keep);
        if (file.open(QIODevice::WriteOnly)) file.write(susso.log().toUtf8());
    }
    QList<double> frames;
    for (const auto& [ms, text] : timedLines(susso.log()))
        if (frameLine().match(text).hasMatch()) frames << ms;
    susso.terminate();
    std::sort(frames.begin(), frames.end());

    QList<double> during, keysAlone, outside;
    for (qsizetype i = 1; i < frames.size(); ++i) {
        const double a = frames[i - 1], b = frames[i];
        const auto overlaps = [&](const QList<std::pair<double, double>>& spans) {
            return std::any_of(spans.begin(), spans.end(), [&](const auto& p) { return a < p.second && b > p.first; });
        };
        (overlaps(pastes) ? during : overlaps(bareKeys) ? keysAlone : outside) << b - a;
    }
    std::printf("The bot's frame intervals, %s, %lld pastes:\n", DictationKey::underWayland() ? "sway" : "X11", qlonglong(pastes.size()));
    print("during the pastes", during);
    print(DictationKey::underWayland() ? "a key from wtype alone" : "a key from xdotool alone", keysAlone);
    print("the rest of the run", outside);
    std::fflush(stdout);
    return 0;
}
