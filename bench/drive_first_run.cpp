// Shows the first-run window over stand-in engines and permissions, for the eye.
//   drive_first_run --screenshots DIR     writes one PNG per step and state
#include "platform/DesktopRoutes.h"
#include "ui/WindowHost.h"
#include "ui/firstrun/FirstRunWindowController.h"
#include "ui/picker/EnginePickerModel.h"
#include "ui/picker/EngineSources.h"

#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

namespace {

// Engines in the states a new user's computer might show.
class StandInEngines : public EngineSources {
public:
    QList<TranscriptionEngineKind> kinds() const override { return EngineKind::allCases(); }
    TranscriptionEngineKind recommended() const override { return TranscriptionEngineKind::whisperLocal; }
    QString machineSummary() const override { return QStringLiteral("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz \u00B7 16 GB"); }
    // A kind that was never passed to set() gets default-constructed facts, because QMap::value
    // falls back to them instead of failing.
    EngineFacts facts(TranscriptionEngineKind kind) const override { return facts_.value(kind); }
    // The three actions do nothing, so an engine's state moves only when screenshots() calls
    // set().
    void installModel(TranscriptionEngineKind) override {}
    void cancelDownload(TranscriptionEngineKind) override {}
    void deleteModel(TranscriptionEngineKind) override {}
    // Stores before it signals: a slot that runs straight from changed() and calls facts() already
    // reads the new value.
    void set(TranscriptionEngineKind kind, EngineFacts facts) {
        facts_[kind] = facts;
        emit changed();
    }

private:
    QMap<TranscriptionEngineKind, EngineFacts> facts_;
};

// Waits in a nested event loop, so timers, signals and drawing go on meanwhile; a plain sleep
// would freeze the window.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the window draw its latest state before grabbing it. A failed save is reported and returned
// as false, so the remaining shots can still be taken.
bool shoot(FirstRunWindowController& window, const QString& path) {
    settle(300);
    const QImage image = window.host()->window()->grabWindow();
    const bool ok = image.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << "\n";
    return ok;
}

int screenshots(const QString& dir) {
    QDir().mkpath(dir);
    StandInEngines engines;
    EngineFacts systemReady;
    systemReady.installed = true;
    engines.set(TranscriptionEngineKind::systemSpeech, systemReady);
    EngineFacts failed;
    failed.error = QStringLiteral("The download stopped: the server did not answer.");
    engines.set(TranscriptionEngineKind::whisperLarge, failed);
    EngineFacts downloading;
    downloading.progress = 0.4237;
    engines.set(TranscriptionEngineKind::whisperLocal, downloading);
    EngineFacts keyed;
    keyed.keySet = true;
    engines.set(TranscriptionEngineKind::whisperCloud, keyed);

    // Both checks read these flags by reference at each call, so flipping one changes the next
    // answer. They are declared before the window, which is destroyed first and so can't outlive
    // them.
    bool microphone = false, typing = false;
    FirstRunController::Checks checks;
    checks.microphoneAllowed = [&]() -> QCoro::Task<bool> { co_return microphone; };
    checks.typingAllowed = [&] { return typing; };
    // The longest route text there is: KDE's, which explains the desktop's permission dialog.
    const auto kdeRoute = [] {
        // Hand-made facts rather than the real session's, so the text doesn't depend on the
        // desktop that runs the tool.
        platform::DesktopFacts kde;
        kde.session = platform::DesktopFacts::Session::wayland;
        kde.desktop = QStringLiteral("KDE");
        kde.waylandGlobals = {QStringLiteral("zwlr_data_control_manager_v1")};
        kde.programs = {QStringLiteral("wl-copy"), QStringLiteral("wl-paste")};
        kde.portalInterfaces = {QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                QStringLiteral("org.freedesktop.portal.RemoteDesktop")};
        kde.portalRoutes = true;
        return platform::DesktopRoutes::choose(kde).summary();
    };
    FirstRunWindowController window(checks, {QStringLiteral("Alt+Space"), kdeRoute()}, engines);
    window.show();
    bool ok = shoot(window, dir + "/first-run-microphone-off.png");
    microphone = true;
    // Flipping the flag sends no signal, so the window can learn of it only by calling the check
    // again. This wait plus the 300 ms in shoot() gives it 1.5 s for that.
    settle(1200);
    ok &= shoot(window, dir + "/first-run-microphone-allowed.png");
    window.controller()->next();
    ok &= shoot(window, dir + "/first-run-typing-off.png");
    typing = true;
    settle(1200);
    ok &= shoot(window, dir + "/first-run-typing-allowed.png");
    window.controller()->next();
    ok &= shoot(window, dir + "/first-run-engines.png");
    // Replaces the whole record, so the download's progress goes and the engine counts as
    // installed, while the engine step is open.
    engines.set(TranscriptionEngineKind::whisperLocal, systemReady);
    window.controller()->picker()->select(QStringLiteral("apple-speech"));
    ok &= shoot(window, dir + "/first-run-engines-picked.png");
    return ok ? 0 : 1;
}

}  // namespace

// Exits with 0 when every image was saved, 1 when one was not and 2 when the arguments don't fit.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--screenshots") return screenshots(args[2]);
    QTextStream(stderr) << "usage: drive_first_run --screenshots DIR\n";
    return 2;
}
