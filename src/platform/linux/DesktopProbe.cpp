/*
 * Gathers what the running desktop offers into one DesktopFacts value. The environment decides the
 * session kind first, and the rest depends on it: X11 gets only the XTest answer, while programs,
 * bus names, the Mutter version and the portal are looked up on Wayland alone. Without either
 * display variable, only the desktop's name is filled in.
 */
#include "platform/linux/DesktopProbe.h"

#include "platform/linux/MutterSession.h"
#include "platform/linux/PortalHotkeys.h"
#include "platform/linux/PortalRequests.h"
#include "platform/linux/WaylandGlobals.h"
#include "platform/linux/XTestTrust.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>

platform::DesktopFacts probeDesktop() {
    platform::DesktopFacts facts;
    facts.desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // A Wayland session may also run an X server for older programs (XWayland), Susso's own
    // windows among them; the desktop's services are still the compositor's.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        facts.session = platform::DesktopFacts::Session::wayland;
        facts.waylandGlobals = waylandGlobals();
    } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        facts.session = platform::DesktopFacts::Session::x11;
        facts.xtest = XTestTrust().isTrusted();
    }
    if (facts.session == platform::DesktopFacts::Session::wayland) {
        for (const char* program : {"wtype", "wl-copy", "wl-paste"})
            if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                facts.programs.insert(QString::fromLatin1(program));
        // Null when there is no session bus connection; the set of names then stays empty and
        // Mutter is not asked for its version.
        if (QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface()) {
            const QStringList names = bus->registeredServiceNames();
            facts.busNames = QSet<QString>(names.begin(), names.end());
        }
        if (facts.busNames.contains(MutterSession::service))
            facts.mutterRemoteDesktopVersion = MutterSession::versionOn(QDBusConnection::sessionBus());
        probePortal(facts, QDBusConnection::sessionBus());
    }
    return facts;
}

// Sets only the portal fields, so it can also refresh facts gathered earlier. The interfaces have
// to be read first, because the version is asked for only when the shortcuts interface is among
// them, and is 0 otherwise.
void probePortal(platform::DesktopFacts& facts, QDBusConnection bus) {
    facts.portalInterfaces = portalInterfacesOn(bus);
    facts.globalShortcutsVersion =
        facts.portalInterfaces.contains(PortalHotkeys::interface) ? portalVersionOn(bus, PortalHotkeys::interface) : 0;
    facts.portalRoutes = true;
}
