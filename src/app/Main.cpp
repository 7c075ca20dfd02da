#include "app/TypingPermission.h"
#include "app/AppDelegate.h"
#include "app/HotkeyCommands.h"
#include "app/HotkeyRegistry.h"
#include "app/MicrophonePermission.h"
#include "dictation/PasteDictation.h"
#include "dictation/PasteInjector.h"
#include "dictation/ReplaceSelection.h"
#include "app/TrayIcon.h"
#include "app/SingleInstance.h"
#include "services/SussoStorage.h"
#include "engines/TranscriptionSettings.h"
#include "listening/Transcriber.h"
#include "platform/linux/DisplayCheck.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/DesktopRoutes.h"
#include "platform/InputTrust.h"
#include "core/Log.h"
#include "platform/Seam.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT end the event loop the ordinary way, so the shut-down work runs.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] auto read = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The hold flows' services, with the permission gates that live in the hub.
HoldFlowServices holdFlowServices(PasteInjector& injector) {
    auto& gate = TypingPermission::shared();
    HoldFlowServices services = HoldFlowServices::standard();
    services.refreshTrust = [&gate] { gate.refresh(); };
    services.isTrusted = [&gate] { return gate.isTrusted(); };
    services.promptTrust = [&gate] { gate.askAgain(); };
    services.untrustedReason = [] {
        return platform::installed<platform::InputTrust>() ? platform::get<platform::InputTrust>().untrustedReason() : QString();
    };
    services.requestMicrophone = [] { return MicrophonePermission::request(); };
    services.injector = &injector;
    return services;
}

}  // namespace

int runApplication(int argc, char** argv) {
    if (const QString problem = displayProblem(); !problem.isEmpty()) {
        QTextStream(stderr) << problem
                            << " Start it from your desktop, or use a command that needs no display"
                               " (see \"susso --help\").\n";
        return 2;
    }

    // On a Wayland desktop with XWayland, Susso's windows go through XWayland, where the bot can
    // float over the others without taking the focus; the services still speak Wayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        x11DisplayOpens())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Susso"));
    QApplication::setApplicationVersion(QStringLiteral(SUSSO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.orvane.susso"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SussoStorage::recordingsDirectory());
    if (!instance.claim()) {
        if (!instance.notifyRunning()) {
            QTextStream(stderr) << "Susso is already running but didn't answer; it may be starting or stuck.\n";
            return 1;
        }
        return 0;
    }

    installLinuxPlatform();
    if (platform::installed<platform::DesktopRoutes>()) {
        const auto& routes = platform::get<platform::DesktopRoutes>();
        qCDebug(appLog).noquote() << "desktop routes:" << routes.describe();
        for (const QString& notice : routes.notices) qCDebug(appLog).noquote() << "desktop notice:" << notice;
    }
    struct Uninstall {
        ~Uninstall() { uninstallLinuxPlatform(); }
    } uninstallBeforeTheApp;
    quitOnSignals(app);

    auto& gate = TypingPermission::shared();
    PasteInjector injector({[&gate] { return gate.isTrusted(); }, [&gate] { gate.askAgain(); }});
    PasteDictation dictation(holdFlowServices(injector));
    ReplaceSelection rewrite(holdFlowServices(injector));
    AppDelegate::Flows flows;
    flows.dictation = &dictation;
    flows.rewrite = &rewrite;
    flows.anythingReady = [] { return TranscriptionSettings::anythingReady(); };
    flows.transcriber = &Transcriber::shared();
    flows.insertText = [&injector](const QString& text) { return injector.inject(text); };
    AppDelegate delegate(flows);
    QObject::connect(&injector, &PasteInjector::pasteRefused, &delegate,
                     [&delegate](const QString& message) { delegate.showHoldError(message); });
    TrayIcon trayIcon(delegate);
    // Key bindings of desktops that grant no global grabs reach the hotkeys as commands.
    HotkeyRegistry& hotkeys = HotkeyRegistry::shared();
    HotkeyCommands commands(hotkeys.names(),
                            {[&hotkeys](const QString& name, bool down) { hotkeys.deliver(name, down); },
                             [&hotkeys](const QString& name) { return hotkeys.hasKeyUp(name); },
                             [&dictation, &rewrite] {
                                 dictation.cancel();
                                 rewrite.cancel();
                             }});
    instance.setCommandHandler([&commands](const QString& line) { return commands.run(line); });
    QObject::connect(&instance, &SingleInstance::showPanelRequested, &delegate, [&delegate] { delegate.showPanel(true); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
