// The Linux backend on the harness's X server: the desktop it builds holds every service a run
// needs, each by the X11 route, and it can be let go while the application still runs.
#include "platform/linux/LibsecretStore.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/NetlinkRouteWatcher.h"
#include "platform/linux/PocketSphinxRecognizer.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/QtClipboard.h"
#include "platform/linux/X11HotkeyGrabber.h"
#include "platform/linux/X11WindowStates.h"
#include "platform/linux/XTestSyntheticInput.h"
#include "platform/linux/XTestTrust.h"
#include "platform/linux/XdgDesktopLinks.h"
#include "platform/SharedCaptureStream.h"
#include "support/DesktopDriver.h"

#include <QTest>

class LinuxDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Skipping in initTestCase skips the whole class, so without the harness no desktop is
        // built.
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
    }

    void everyServiceIsThereByTheX11Routes() {
        using Routes = platform::DesktopRoutes;
        // A local, so it is destroyed when the test returns, while the application object that
        // QTEST_MAIN made is still alive.
        platform::Desktop desktop = linuxDesktop();
        // Checked first because the lines below dereference it; a failed QVERIFY returns from the
        // test at once.
        QVERIFY(desktop.routes);
        QCOMPARE(desktop.routes->hotkeys, Routes::Hotkeys::x11Grab);
        QCOMPARE(desktop.routes->clipboard, Routes::Clipboard::x11);
        QCOMPARE(desktop.routes->primary, Routes::Primary::x11);
        QCOMPARE(desktop.routes->paste, Routes::Paste::xtest);
        QCOMPARE(desktop.routes->typing, Routes::Typing::xtest);

        // The cast gives null both for a service that is absent and for one of another class, so
        // each line checks presence and kind together. A plain null check would let a different
        // implementation pass.
        QVERIFY(dynamic_cast<LibsecretStore*>(desktop.secrets.get()));
        QVERIFY(dynamic_cast<PulseMicrophoneAccess*>(desktop.microphone.get()));
        QVERIFY(dynamic_cast<NetlinkRouteWatcher*>(desktop.routeWatcher.get()));
        QVERIFY(dynamic_cast<XTestTrust*>(desktop.trust.get()));
        QVERIFY(dynamic_cast<PocketSphinxRecognizer*>(desktop.recognizer.get()));
        QVERIFY(dynamic_cast<X11WindowStates*>(desktop.windowStates.get()));
        QVERIFY(dynamic_cast<XdgDesktopLinks*>(desktop.links.get()));
        QVERIFY(dynamic_cast<platform::SharedCaptureStream*>(desktop.capture.get()));
        QVERIFY(dynamic_cast<XTestSyntheticInput*>(desktop.input.get()));
        QVERIFY(dynamic_cast<QtClipboard*>(desktop.clipboard.get()));
        QVERIFY(dynamic_cast<PrimarySelectionReader*>(desktop.selection.get()));
        QVERIFY(dynamic_cast<X11HotkeyGrabber*>(desktop.hotkeys.get()));
    }
};

// Makes a GUI application, not the guiless one: a clipboard built on Qt's needs it.
QTEST_MAIN(LinuxDesktopTest)
#include "test_linux_desktop.moc"
