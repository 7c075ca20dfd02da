#include "app/AppRoot.h"
#include "app/SingleInstance.h"
#include "services/SussoStorage.h"
#include "platform/linux/DisplayCheck.h"
#include "platform/linux/LinuxPlatform.h"
#include "app/ProcessBindings.h"
#include "app/Translations.h"
#include "core/Log.h"

#include <QApplication>
#include <QLocale>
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


// Whether Susso can show its windows here; when it cannot, says why.
bool displayReady() {
    const QString problem = displayProblem();
    if (problem.isEmpty()) return true;
    QTextStream(stderr) << problem
                        << " Start it from your desktop, or use a command that needs no display"
                           " (see \"susso --help\").\n";
    return false;
}

// On a Wayland desktop with XWayland, Susso's windows go through XWayland, where the bot can
// float over the others without taking the focus; the services still speak Wayland.
void preferXWayland() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        x11DisplayOpens())
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void nameApplication() {
    QApplication::setApplicationName(QStringLiteral("Susso"));
    QApplication::setApplicationVersion(QStringLiteral(SUSSO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.orvane.susso"));
    QApplication::setQuitOnLastWindowClosed(false);
}

// The desktop's services for this session, said in the log.
platform::Desktop makeDesktop() {
    platform::Desktop desktop = linuxDesktop();
    bindProcessWideServices(desktop);
    if (!desktop.routes) return desktop;
    qCDebug(appLog).noquote() << "desktop routes:" << desktop.routes->describe();
    for (const QString& notice : desktop.routes->notices) qCDebug(appLog).noquote() << "desktop notice:" << notice;
    return desktop;
}

}  // namespace

int runApplication(int argc, char** argv) {
    if (!displayReady()) return 2;
    preferXWayland();
    QApplication app(argc, argv);
    nameApplication();
    installTranslations(app, QLocale::system());

    SingleInstance instance(SussoStorage::recordingsDirectory());
    if (!instance.claim()) {
        if (instance.notifyRunning()) return 0;
        QTextStream(stderr) << "Susso is already running but didn't answer; it may be starting or stuck.\n";
        return 1;
    }

    // Made after the application object and gone before it: some services hold Qt objects.
    const platform::Desktop desktop = makeDesktop();
    quitOnSignals(app);

    AppRoot root(instance, desktop);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&root] { root.terminate(); });
    root.launch();
    return app.exec();
}
