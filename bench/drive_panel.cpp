// Shows the transcript panel over a stand-in listening session, for the eye and for timing.
//   drive_panel --screenshots DIR     writes one PNG per state of the panel
//   drive_panel --listen SECONDS      a listening session: the meter at 30 Hz, a chunk's text
//                                     every 10 s, the elapsed time; then it quits
//   drive_panel --still SECONDS       the same panel shown with nothing changing
#include "ui/panel/PanelModel.h"
#include "ui/panel/TranscriptPanelController.h"
#include "platform/linux/QtClipboard.h"
#include "support/listening/StandInSession.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <cmath>

namespace {

const QStringList sentences{
    "So the idea for the spring release is to keep the panel quiet until you need it.",
    "It sits beside the bot, shows what it heard, and gets out of the way.",
    "Copy puts the whole transcript on the clipboard in one go.",
    "Collapse it to a bar when you only want the last words.",
};

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool shoot(TranscriptPanelController& panel, const QString& path) {
    settle(250);
    const QImage image = panel.window()->grabWindow();
    const bool ok = image.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << "\n";
    return ok;
}

// One panel goes through all the shots, so each starts from what the last one left; whatever must
// not carry over, such as the chunk error or a notice, is cleared by hand.
int screenshots(const QString& dir) {
    QDir().mkpath(dir);
    StandInSession session;
    PanelModel model(false);
    QtClipboard clipboard;
    TranscriptPanelController panel(&session, model, clipboard, nullptr);
    panel.setListenShortcut(QStringLiteral("Alt+Shift+Space"));
    panel.show(false);
    bool ok = shoot(panel, dir + "/panel-ready.png");

    // Started 83 s ago, so an elapsed time counted from it stands at about 1:23 in the shot.
    session.setSessionStart(QDateTime::currentDateTime().addSecs(-83));
    session.setState("recording");
    session.setEngine("Whisper small.en");
    session.setTexts(sentences.mid(0, 3).join(' '));
    session.setLevel(0.55);
    // Set before setChunkError, here and when cleared below, so whatever reacts to that call finds
    // the matching count.
    session.failedChunks = 1;
    session.setChunkError("Part 3 failed: The server took too long to answer.");
    // &= evaluates the call even when ok is already false, so one failed save doesn't skip the
    // later shots.
    ok &= shoot(panel, dir + "/panel-listening.png");
    session.failedChunks = 0;

    session.setChunkError({});
    session.setTexts(sentences.join(' '), sentences.join(' '));
    session.setState("idle");
    model.setNotice(PanelNotice{"Let Susso type for you, then try again",
                                PanelNotice::Action::showTypingHelp, {}});
    ok &= shoot(panel, dir + "/panel-notice.png");
    model.setNotice(PanelNotice{"Susso found an unfinished recording from 09:41 — transcribe it?",
                                PanelNotice::Action::transcribeRecording, "/tmp/unfinished.wav"});
    ok &= shoot(panel, dir + "/panel-offer.png");

    model.setNotice(std::nullopt);
    session.setState("recording");
    panel.toggleCompact();
    ok &= shoot(panel, dir + "/panel-collapsed.png");
    panel.toggleCompact();
    return ok ? 0 : 1;
}

// With moving false no session starts and neither timer runs, so the panel stays as show() left
// it; all else is the same, which makes the two runs comparable.
int listen(double seconds, bool moving) {
    StandInSession session;
    PanelModel model(false);
    QtClipboard clipboard;
    TranscriptPanelController panel(&session, model, clipboard, nullptr, {});
    panel.show(false);
    if (moving) {
        session.setSessionStart(QDateTime::currentDateTime());
        session.setState("recording");
        session.setEngine("Whisper small.en");
    }

    QTimer meter;
    double t = 0;
    QObject::connect(&meter, &QTimer::timeout, [&] {
        // t advances by a nominal 1/30 s per tick, not by the clock. The product of the sines
        // stays within -1 and 1, so the level stays between 0.05 and 0.65 (0.35 plus or minus
        // 0.3).
        t += 1.0 / 30;
        session.setLevel(0.35 + 0.3 * std::sin(t * 7) * std::sin(t * 1.3));
    });
    if (moving) meter.start(1000 / 30);
    QTimer chunks;
    int chunk = 0;
    QString text;
    QObject::connect(&chunks, &QTimer::timeout, [&] {
        // text keeps the whole transcript so far, since setTexts is given all of it each time. The
        // index wraps: with four sentences, the fifth chunk is the first sentence again.
        text += (text.isEmpty() ? "" : " ") + sentences[chunk++ % sentences.size()];
        session.setTexts(text);
    });
    // The first chunk comes after a full interval: --listen 25 gets text at 10 and 20 s, --listen
    // 5 gets none.
    if (moving) chunks.start(10'000);
    // Must be armed before exec(), which blocks until the application quits; 2.5 s becomes 2500
    // ms.
    QTimer::singleShot(int(seconds * 1000), qApp, &QCoreApplication::quit);
    QTextStream out(stdout);
    out << (moving ? "listening" : "shown, still") << " for " << seconds << " s" << Qt::endl;
    return qApp->exec();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--screenshots") return screenshots(args[2]);
    if (args.size() == 3 && args[1] == "--listen") return listen(args[2].toDouble(), true);
    if (args.size() == 3 && args[1] == "--still") return listen(args[2].toDouble(), false);
    QTextStream(stderr) << "usage: drive_panel --screenshots DIR | --listen SECONDS | --still SECONDS\n";
    return 2;
}
