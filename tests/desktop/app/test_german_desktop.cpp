// The real app on a German desktop (LANG=de_DE.UTF-8): the first-run window, the tray menu
// (read the way a desktop panel reads it, over the StatusNotifierItem's D-Bus menu) and the
// settings window opened from it (read the way a screen reader reads it, over AT-SPI) speak German.
// The app gets a session bus of its own with a tray watcher on it, so the other tests of the
// harness keep their XEmbed tray.
#include "support/DesktopDriver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace DesktopDriver;

namespace {

// Runs the app against a private session bus and looks for German text in X window titles, the
// D-Bus menu tree and the accessibility tree. Setup starts the bus first, because the keyring, the
// watcher and the app are all given the address it prints. The test slots share that one running
// app and depend on their order: the settings window opened by the tray menu slot is the one the
// last slot reads. The D-Bus helpers turn a failed call into an empty result, so waitUntil can
// simply poll them again.
const QString privateBus = QStringLiteral("susso-german-test");

// Blocks for up to five seconds. Get wraps its answer in a variant, which is unwrapped here; an
// error or a timeout gives an invalid QVariant, which callers then read as an empty string, list
// or path.
QVariant dbusProperty(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5'000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// The labels of a D-Bus menu's items (com.canonical.dbusmenu), with their ids.
QMap<QString, int> menuLabels(QDBusConnection& bus, const QString& service, const QString& path) {
    // Keyed by label, so if two items share a text only the id inserted last remains.
    QMap<QString, int> labels;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("com.canonical.dbusmenu"),
                                                       QStringLiteral("GetLayout"));
    // Parent 0 is the menu's root, depth -1 asks for the whole tree, and the list limits the
    // properties sent to the label.
    call << 0 << -1 << QStringList{QStringLiteral("label")};
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5'000);
    // GetLayout answers with a revision number and then the layout, which is why two arguments are
    // needed and the second is decoded.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return labels;
    // (ia{sv}av): the root, whose children are variants of the same structure.
    std::function<void(const QDBusArgument&)> item = [&](const QDBusArgument& arg) {
        int id = 0;
        QVariantMap properties;
        // The reads have to follow the signature exactly: id, property map, then the array of
        // children.
        arg.beginStructure();
        arg >> id >> properties;
        arg.beginArray();
        while (!arg.atEnd()) {
            QDBusVariant child;
            arg >> child;
            // A child's variant holds another still undecoded structure, so the same function
            // reads it, to whatever depth the menu goes.
            item(child.variant().value<QDBusArgument>());
        }
        arg.endArray();
        arg.endStructure();
        // An item without a label is left out, but its children have already been read by now.
        if (properties.contains(QStringLiteral("label"))) labels.insert(properties.value("label").toString(), id);
    };
    item(reply.arguments().at(1).value<QDBusArgument>());
    return labels;
}

using Node = std::pair<QString, QString>;  // bus name, object path

// Each child comes as a bus name with an object path, since it may belong to a different process
// than its parent. A failed call gives no children, so the walk just ends at that node.
QList<Node> accessibleChildren(QDBusConnection& bus, const Node& node) {
    QDBusMessage call = QDBusMessage::createMethodCall(node.first, node.second, QStringLiteral("org.a11y.atspi.Accessible"),
                                                       QStringLiteral("GetChildren"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5'000);
    QList<Node> children;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return children;
    const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString name;
        QDBusObjectPath path;
        arg.beginStructure();
        arg >> name >> path;
        arg.endStructure();
        children << Node{name, path.path()};
    }
    arg.endArray();
    return children;
}

// Every accessible name under the desktop's root, as a screen reader would find them.
QStringList accessibleNames(QDBusConnection& bus) {
    QStringList names;
    QList<Node> todo{{QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")}};
    // Breadth first: nodes are taken from the front and their children added at the back. The cap
    // counts the names found, not the nodes visited, so unnamed nodes don't use it up.
    while (!todo.isEmpty() && names.size() < 5'000) {
        const Node node = todo.takeFirst();
        const QString name = dbusProperty(bus, node.first, node.second, QStringLiteral("org.a11y.atspi.Accessible"),
                                      QStringLiteral("Name"))
                                 .toString();
        if (!name.isEmpty()) names << name;
        todo << accessibleChildren(bus, node);
    }
    return names;
}

// With SUSSO_SHOTS set, the window titled `title` is saved there as `file`, for the eye.
void shoot(const QString& title, const QString& file, int settleMs = 800) {
    if (!qEnvironmentVariableIsSet("SUSSO_SHOTS")) return;
    QTest::qWait(settleMs);
    // The title goes into a pattern anchored at both ends, so a window with a longer title isn't
    // taken by mistake.
    const QStringList ids = visibleWindows("^" + title + "$");
    const std::optional<QRect> at = ids.isEmpty() ? std::nullopt : windowGeometry(ids.first());
    // A missing window only means no picture; it doesn't fail the test.
    if (!at) return;
    // Window 0 is the whole screen, cropped here to the window's rectangle, so anything lying over
    // the window shows up in the picture too.
    QGuiApplication::primaryScreen()
        ->grabWindow(0, at->x(), at->y(), at->width(), at->height())
        .save(qEnvironmentVariable("SUSSO_SHOTS") + u'/' + file);
}

}  // namespace

// Members are destroyed in reverse order: the app goes first, then the helper processes, and the
// directory they write to last.
class GermanDesktopTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QProcess busDaemon;
    QProcess watcher;
    QProcess keyring;
    QString busAddress;
    std::unique_ptr<SussoProcess> app;

    // Asking again under the same name gives back the open connection, so the slots share one.
    // busAddress must be filled before the first call.
    QDBusConnection bus() { return QDBusConnection::connectToBus(busAddress, privateBus); }

private slots:
    void initTestCase() {
        if (!harnessPresent()) QSKIP("Runs inside scripts/with-desktop.");
#ifndef SUSSO_BINARY
        QSKIP("The susso executable was not built.");
#endif
        // --nofork keeps the daemon as this QProcess's own child, so cleanup can end it; its
        // address arrives as the first line on standard output.
        busDaemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QVERIFY(busDaemon.waitForReadyRead(10'000));
        busAddress = QString::fromUtf8(busDaemon.readLine()).trimmed();
        QVERIFY(!busAddress.isEmpty());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        // The app reads its keys from the keyring as it starts, and waits for it: a keyring of
        // its own on the new bus, unlocked, with its files and control socket in the test's home.
        QProcessEnvironment keyringEnv = env;
        keyringEnv.remove("DISPLAY");
        keyringEnv.insert("HOME", home.path());
        keyringEnv.insert("XDG_DATA_HOME", home.path() + "/data");
        keyringEnv.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        QVERIFY(QDir().mkpath(home.path() + "/run"));
        // XDG_RUNTIME_DIR is meant to be open to its owner alone, so the permissions are set
        // before the daemon starts.
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        keyring.setProcessEnvironment(keyringEnv);
        keyring.start(QStringLiteral("gnome-keyring-daemon"), {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY(keyring.waitForStarted(5'000));
        // With --unlock the daemon reads the password from standard input until it ends, so the
        // channel has to be closed after writing.
        keyring.write("susso-test-keyring");
        keyring.closeWriteChannel();
        watcher.setProcessEnvironment(env);
        watcher.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SUSSO_SOURCE_DIR "/scripts/sni-watcher.py")});
        QDBusConnection connection = bus();
        QVERIFY(connection.isConnected());
        // A started process may not have claimed its bus name yet. The app is launched only after
        // both the watcher and the secret service are on the bus.
        QVERIFY(waitUntil([&] {
            return connection.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
        }, 10'000));
        QVERIFY2(waitUntil([&] {
            return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
        }, 10'000), keyring.readAllStandardError().constData());

        app = std::make_unique<SussoProcess>(home.path());
        // Comes before the launch, because theFirstRunWindowSpeaksGerman waits for the first-run
        // window.
        app->forgetOnboarding();
        // Built on the app's own environment rather than on env, so what SussoProcess set up stays
        // in force and only the bus, the language and accessibility change.
        QProcessEnvironment german = app->environment();
        german.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        // LC_ALL outranks LANG, and LANGUAGE can outrank both for translations, so all three are
        // set and no inherited value can bring back another language.
        german.insert("LANG", "de_DE.UTF-8");
        german.insert("LC_ALL", "de_DE.UTF-8");
        german.insert("LANGUAGE", "de");
        // Makes Qt offer its accessibility tree even though no screen reader is running;
        // accessibleNames reads that tree.
        german.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        app->process().setProcessEnvironment(german);
        QVERIFY2(app->launch({}, 60'000), qPrintable(app->log()));
    }

    void cleanupTestCase() {
        // There is no app if setup was skipped or failed before creating it.
        if (app) QCOMPARE(app->terminate(), 0);
        QDBusConnection::disconnectFromBus(privateBus);
        // The bus daemon comes last, so the other two can still reach it while they shut down.
        for (QProcess* process : {&watcher, &keyring, &busDaemon}) {
            process->terminate();
            if (!process->waitForFinished(5'000)) process->kill();
        }
    }

    void theFirstRunWindowSpeaksGerman() {
        // Finding a window under this exact title is itself the proof, as an English title
        // wouldn't match.
        const QString title = QStringLiteral("Willkommen bei Susso");
        QVERIFY2(waitUntil([&] { return !visibleWindows("^" + title + "$").isEmpty(); }, 10'000), qPrintable(app->log()));
        shoot(title, QStringLiteral("first_run_de.png"), 4'000);
    }

    void theTrayMenuSpeaksGerman() {
        QDBusConnection connection = bus();
        QString item;
        QVERIFY(waitUntil([&] {
            const QStringList items = dbusProperty(connection, QStringLiteral("org.kde.StatusNotifierWatcher"),
                                               QStringLiteral("/StatusNotifierWatcher"),
                                               QStringLiteral("org.kde.StatusNotifierWatcher"),
                                               QStringLiteral("RegisteredStatusNotifierItems"))
                                          .toStringList();
            // value(0) gives an empty string while nothing is registered, which keeps the poll
            // going. The first entry is enough, since the app is the one program given this bus
            // that is expected to show an icon.
            item = items.value(0);
            return !item.isEmpty();
        }, 10'000));
        // "name/path" or a bare name, whose item lives at /StatusNotifierItem.
        const qsizetype slash = item.indexOf(u'/');
        // With ":1.7/StatusNotifierItem" the slash is at 4, so the service is ":1.7" and the path
        // "/StatusNotifierItem", its slash included.
        const QString service = slash < 0 ? item : item.left(slash);
        const QString itemPath = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
        const QString menu = dbusProperty(connection, service, itemPath, QStringLiteral("org.kde.StatusNotifierItem"),
                                      QStringLiteral("Menu"))
                                 .value<QDBusObjectPath>()
                                 .path();
        // Empty when the property couldn't be read or isn't an object path.
        QVERIFY2(!menu.isEmpty(), qPrintable(app->log()));

        const QMap<QString, int> labels = menuLabels(connection, service, menu);
        // The labels hold umlauts and an ellipsis, so they are decoded as UTF-8 before the exact
        // comparison.
        for (const char* german : {"Zuhören", "Mitschrift zeigen", "Verlauf", "Einstellungen …", "Bot ausblenden",
                                   "Susso beenden"})
            QVERIFY2(labels.contains(QString::fromUtf8(german)), qPrintable(labels.keys().join(QStringLiteral(" | "))));
        QVERIFY2(!labels.contains(QStringLiteral("Quit Susso")), qPrintable(labels.keys().join(QStringLiteral(" | "))));

        // Chosen from the menu, "Einstellungen …" opens the settings window under its German title.
        QDBusMessage choose = QDBusMessage::createMethodCall(service, menu, QStringLiteral("com.canonical.dbusmenu"),
                                                            QStringLiteral("Event"));
        // Event takes the item's id, the event's name, a variant of data and an unsigned
        // timestamp; 0u rather than 0 keeps the last one's type right. The loop above has already
        // shown that the label exists, so the id isn't a default.
        choose << labels.value(QStringLiteral("Einstellungen …")) << QStringLiteral("clicked")
              << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
        // The reply shows only that the menu received the event; the log line and the window after
        // it show that the settings opened.
        QCOMPARE(connection.call(choose, QDBus::Block, 5'000).type(), QDBusMessage::ReplyMessage);
        QVERIFY2(app->waitForLog(QRegularExpression("settings window: first frame after \\d+ ms")), qPrintable(app->log()));
        QVERIFY(waitUntil([] { return !visibleWindows(QStringLiteral("^Susso-Einstellungen$")).isEmpty(); }, 10'000));
        shoot(QStringLiteral("Susso-Einstellungen"), QStringLiteral("settings_de.png"));
        // Further down the settings, a screenful at a time, for the eye.
        if (qEnvironmentVariableIsSet("SUSSO_SHOTS")) {
            const QStringList ids = visibleWindows(QStringLiteral("^Susso-Einstellungen$"));
            const std::optional<QRect> at = ids.isEmpty() ? std::nullopt : windowGeometry(ids.first());
            // Counts from 2 because the picture above is the first page, so at most five more are
            // saved. Without a window the loop doesn't run.
            for (int page = 2; at && page <= 6; ++page) {
                // Button 5 is the wheel turned down in X11, so this scrolls ten notches at the
                // window's centre.
                for (int notch = 0; notch < 10; ++notch) click(at->center(), 5);
                shoot(QStringLiteral("Susso-Einstellungen"), QStringLiteral("settings_de_%1.png").arg(page));
            }
        }
    }

    // Needs the settings window that theTrayMenuSpeaksGerman left open.
    void theSettingsSectionsSpeakGerman() {
        QDBusConnection connection = bus();
        // Accessibility traffic has a bus of its own, and this service on the session bus tells
        // its address.
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                          QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusMessage answer = connection.call(ask, QDBus::Block, 10'000);
        if (answer.type() != QDBusMessage::ReplyMessage) QSKIP("No accessibility bus on this machine (at-spi2-core).");
        const QString a11yName = QStringLiteral("susso-german-a11y");
        QDBusConnection a11y = QDBusConnection::connectToBus(answer.arguments().value(0).toString(), a11yName);
        QVERIFY(a11y.isConnected());
        QStringList names;
        const QStringList sections{"Transkription", "Schlüssel", "Tastenkürzel", "Bot", "Info"};
        const bool found = waitUntil([&] {
            // Walks the whole tree anew on each try, since sections can appear in it after the
            // window does.
            names = accessibleNames(a11y);
            for (const QString& section : sections)
                if (!names.contains(section)) return false;
            return true;
        }, 20'000);
        // Closed before the check, because a failing QVERIFY2 returns at once and would leave the
        // named connection open.
        QDBusConnection::disconnectFromBus(a11yName);
        QVERIFY2(found, qPrintable(names.join(QStringLiteral(" | "))));
        // contains compares whole names, so a longer text with one of these words in it doesn't
        // count.
        for (const char* english : {"Transcription", "Hotkeys", "Keys", "About"})
            QVERIFY2(!names.contains(QString::fromLatin1(english)), english);
    }
};

// Creates a GUI application object, which shoot needs for the primary screen.
QTEST_MAIN(GermanDesktopTest)
#include "test_german_desktop.moc"
