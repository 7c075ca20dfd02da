// API keys in the harness's real GNOME Keyring, read back by a second process (secret-tool).
#include "app/ProcessBindings.h"
#include "services/APIKeys.h"
#include "services/KeyState.h"
#include "platform/linux/LinuxPlatform.h"
#include "support/DesktopDriver.h"

#include <QProcess>
#include <QTest>

#include <cstring>

namespace {

// Saves keys through APIKeys and looks them up with secret-tool, so the stored entry is checked
// from outside the process. For the case without a secret service, the test starts its own
// executable again with a dead bus address and a marker variable; main sees the marker, tries one
// save and prints a line that the parent compares.
std::optional<QString> lookUp(const QString& account) {
    return DesktopDriver::run("secret-tool", {"lookup", "service", "com.orvane.susso", "account", account});
}

}  // namespace

class KeyringTest : public QObject {
    Q_OBJECT
    platform::Desktop desktop;

private slots:
    void initTestCase() {
        if (!DesktopDriver::harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
        desktop = linuxDesktop();
    }

    void keysLiveInTheKeyringTrimmedAndAreRemovedByEmptyText() {
        // The same notifier goes to both objects, so the state can learn of a save without a
        // second refresh().
        KeyNotifier keySaves;
        auto apiKeys = std::make_unique<APIKeys>(desktop.secrets, keySaves);
        KeyState state(*apiKeys, keySaves);
        state.refresh();
        QVERIFY(apiKeys->save(APIKeys::openAI, "  sk-desk-123 \n"));
        QCOMPARE(lookUp("openaiApiKey"), std::optional<QString>("sk-desk-123"));
        // Retried while events are processed, as the state may change only after save() has
        // returned.
        QTRY_VERIFY(state.openAISet());

        QVERIFY(apiKeys->save(APIKeys::openAI, ""));
        // No entry at all, as opposed to one holding an empty text.
        QCOMPARE(lookUp("openaiApiKey"), std::nullopt);
        QTRY_VERIFY(!state.openAISet());
        QCOMPARE(apiKeys->value(APIKeys::openAI), QString());
    }

    void withoutASecretServiceASaveFails() {
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        // Set for a new process, so the bad address is there before any bus connection is made.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        env.insert("SUSSO_KEYRING_CHILD", "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30'000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), QString("save=false value=''"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Checked before any test runs, so the child never starts a child of its own.
    if (qEnvironmentVariableIsSet("SUSSO_KEYRING_CHILD")) {
        const platform::Desktop desktop = linuxDesktop();
        KeyNotifier keySaves;
        auto apiKeys = std::make_unique<APIKeys>(desktop.secrets, keySaves);
        const bool saved = apiKeys->save(APIKeys::elevenLabs, "el-key");
        // Prints the value too, so a failed save that still left the key readable would be
        // noticed.
        std::printf("save=%s value='%s'\n", saved ? "true" : "false", qPrintable(apiKeys->value(APIKeys::elevenLabs)));
        return 0;
    }
    KeyringTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_keyring.moc"
