// The permission checks against the harness's real X server and sound server.
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/XTestTrust.h"
#include "support/DesktopDriver.h"

#include <QTest>

// Asks each permission check twice, first with the harness's servers reachable and then with an
// address where none answers. One object serves both calls, so an answer kept from the first would
// fail the second.
class DesktopChecksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
    }

    void typingIsTrustedWhereXtestIsPresent() {
        XTestTrust trust;
        QVERIFY(trust.isTrusted());
        // Saved so that the real display can be put back once the false one has been tried.
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":4321");
        QVERIFY(!trust.isTrusted());
        qputenv("DISPLAY", display);
    }

    void theMicrophoneIsThereWhileTheSoundServerAnswers() {
        PulseMicrophoneAccess microphone;
        QVERIFY(microphone.isAuthorised());
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        QVERIFY(!microphone.isAuthorised());
        qunsetenv("PULSE_SERVER");
    }
};

QTEST_GUILESS_MAIN(DesktopChecksTest)
#include "test_desktop_checks.moc"
