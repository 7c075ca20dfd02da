// The desktop portal's routes (KDE's): Ctrl+V through a remote desktop session and the hotkeys
// through global shortcuts, each client talking to a stand-in portal on a bus of the test's own.
#include "app/HotkeyRegistry.h"
#include "core/Settings.h"
#include "platform/DesktopRoutes.h"
#include "platform/linux/DesktopProbe.h"
#include "platform/linux/PortalHotkeys.h"
#include "platform/linux/PortalInput.h"
#include "platform/linux/PortalRemoteDesktop.h"
#include "platform/linux/PortalRequests.h"
#include "support/platform/linux/StandInPortal.h"

#include <QTemporaryDir>
#include <QTest>

using Key = StandInPortal::Key;
using Chord = platform::SyntheticInput::Chord;

namespace {

// X11 keysyms. A letter's keysym equals its ASCII code, and v stays lower case in the expected
// keys even when Shift is held.
constexpr int control = 0xffe3, shift = 0xffe1, v = 0x76, c = 0x63;

// Builds the full press of a chord: the keys go down in the order given and come up in reverse, so
// the modifiers are held around the letter. pressed({control, v}) gives control 1, v 1, v 0,
// control 0.
QList<Key> pressed(std::initializer_list<int> down) {
    QList<Key> keys;
    for (int keysym : down) keys.append({keysym, 1});
    for (auto it = std::rbegin(down); it != std::rend(down); ++it) keys.append({*it, 0});
    return keys;
}

QList<Key> twice(const QList<Key>& keys) { return keys + keys; }

int count(const QStringList& calls, const QString& method) { return int(calls.count(method)); }

}  // namespace

class PortalRoutesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The portal is built on this bus and must go before it. Declared in this order, the members
    // are also destroyed portal first.
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<StandInPortal> portal;
    int connections = 0;

    // Gives each client a connection under its own name. The counter runs on through the whole
    // class, so a name is not used twice even though the bus is replaced between tests.
    QDBusConnection client() { return bus->connect(QStringLiteral("client %1").arg(++connections)); }

private slots:
    void initTestCase() { Settings::useFile(dir.filePath("settings.ini")); }

    // A failed check here keeps the test itself from running. The wait for the portal comes before
    // any client connects, so no client meets a bus without the service.
    void init() {
        bus = std::make_unique<PrivateBus>();
        QVERIFY2(bus->isUp(), "dbus-daemon did not start");
        portal = std::make_unique<StandInPortal>(*bus);
        QTRY_VERIFY(portal->isServing());
    }

    void cleanup() {
        portal.reset();
        bus.reset();
    }

    void thePasteKeysGoDownAndUpInOrder_data() {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<Chord>("chord");
        QTest::addColumn<QList<Key>>("expected");
        QTest::newRow("Ctrl+V") << false << Chord::control << pressed({control, v});
        QTest::newRow("Ctrl+Shift+V, for terminals") << false << Chord::controlShift << pressed({control, shift, v});
        QTest::newRow("Ctrl+C") << true << Chord::control << pressed({control, c});
    }
    void thePasteKeysGoDownAndUpInOrder() {
        QFETCH(bool, copy);
        QFETCH(Chord, chord);
        QFETCH(QList<Key>, expected);
        // The session is made here but not yet started: the first press has to do that, which is
        // why the calls are counted only after both rounds.
        PortalInput input(std::make_shared<PortalRemoteDesktop>(client()));
        for (int round = 0; round < 2; ++round) copy ? input.pressCopy(chord) : input.pressPaste(chord);
        // Both rounds must give the whole sequence, so no key is left down after the first one.
        QCOMPARE(portal->keys(), twice(expected));
        // One session, asked for a keyboard, started once and kept for the second press.
        const QStringList calls = portal->calls();
        QCOMPARE(count(calls, "CreateSession"), 1);
        QCOMPARE(count(calls, "Start"), 1);
        QCOMPARE(portal->selectedDevices(), 1u);
        // Text is pasted, never typed.
        const Result<void> typed = input.typeText(QStringLiteral("words"));
        QVERIFY(!typed);
        QVERIFY2(typed.error().message.contains("not type"), qPrintable(typed.error().message));
        // The failed typing added no key event: there are still 8 for Ctrl+V, or 12 with Shift.
        QCOMPARE(portal->keys().size(), expected.size() * 2);
    }

    void aRefusalIsASentenceAndTheNextPasteAsksAgain() {
        auto session = std::make_shared<PortalRemoteDesktop>(client());
        PortalInput input(session);
        // 1 is the portal's response code for a request the user cancelled; 0 is success.
        portal->answerStart(1);
        const Result<void> refused = input.paste(Chord::control);
        QVERIFY(!refused);
        QVERIFY2(refused.error().message.contains("wasn't allowed to press keys"), qPrintable(refused.error().message));
        QVERIFY(portal->keys().isEmpty());
        QTRY_COMPARE(portal->openSessions(), 0);  // the refused session is not left open

        portal->answerStart(0);
        // The keys go straight to the session object that the refused paste used. It must ask for
        // Start again by itself, so a refusal is not remembered.
        QVERIFY(session->keys({{v, true}, {v, false}}));
        QCOMPARE(count(portal->calls(), "Start"), 2);
        QCOMPARE(portal->keys(), pressed({v}));
    }

    void aSessionTheDesktopClosedIsOpenedAgain_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("the desktop says it closed the session") << true;
        QTest::newRow("the desktop forgot it silently") << false;
    }
    // Covers both ways of losing a session: a notice that arrives through the event loop, and none
    // at all, where the loss shows only when the next keystrokes fail. In both cases the next
    // paste must open a new session.
    void aSessionTheDesktopClosedIsOpenedAgain() {
        QFETCH(bool, told);
        auto session = std::make_shared<PortalRemoteDesktop>(client());
        PortalInput input(session);
        input.pressPaste(Chord::control);
        QVERIFY(session->isOpen());
        portal->closeRemoteDesktopSession(told);
        if (told) {
            // The notice is handled only when the event loop runs, so this has to wait. The silent
            // case below has nothing to wait for.
            QTRY_VERIFY(!session->isOpen());
        } else {
            // The keystrokes fail once, with a sentence, and leave the session behind.
            const Result<void> failed = session->keys({{v, true}, {v, false}});
            QVERIFY(!failed);
            QVERIFY2(failed.error().message.contains("did not take the keystrokes"), qPrintable(failed.error().message));
            QVERIFY(!session->isOpen());
        }
        input.pressPaste(Chord::control);
        QCOMPARE(count(portal->calls(), "Start"), 2);
        // Only the two pastes arrived as keys. The keystrokes that failed in the silent case are
        // not among them.
        QCOMPARE(portal->keys(), twice(pressed({control, v})));
        // Told in time, no keystroke went to the closed session.
        QCOMPARE(count(portal->calls(), "NotifyKeyboardKeysym"), told ? 8 : 10);
    }

    void theHotkeysAreBoundByNameAndPressedAndReleased() {
        // A shortcut the user recorded is the preferred trigger of its name.
        Settings::setValue(QStringLiteral("hotkeys/rewriteSelection"), QStringLiteral("Ctrl+Shift+R"));
        PortalHotkeys grabber(client());
        HotkeyRegistry registry(grabber);
        QStringList heard;
        for (const QString& name : registry.names()) {
            // The name is copied into the callback because the loop variable is gone by the time a
            // key arrives.
            registry.onKeyDown(name, [&heard, name] { heard << name + " down"; });
            registry.onKeyUp(name, [&heard, name] { heard << name + " up"; });
        }
        registry.start();
        QTRY_COMPARE(portal->shortcuts().size(), 4);
        QCOMPARE(count(portal->calls(), "BindShortcuts"), 1);  // bound together, not one by one
        QMap<QString, QString> triggers;
        for (const StandInPortal::Shortcut& shortcut : portal->shortcuts()) {
            triggers.insert(shortcut.id, shortcut.preferredTrigger);
            QVERIFY(!shortcut.description.isEmpty());
        }
        // The portal wants modifiers in capitals and the key by its keysym name, so the stored
        // Ctrl+Shift+R becomes CTRL+SHIFT+r. The other three have nothing stored and show the
        // defaults.
        QCOMPARE(triggers, (QMap<QString, QString>{{"toggleListen", "ALT+SHIFT+space"},
                                                    {"showPanel", "ALT+SHIFT+p"},
                                                    {"pasteDictate", "ALT+space"},
                                                    {"rewriteSelection", "CTRL+SHIFT+r"}}));
        QVERIFY(registry.errorMap().isEmpty());

        portal->activate("pasteDictate", true);
        portal->activate("pasteDictate", true);  // a repeat while held is no second press
        portal->activate("someoneElse", true);
        portal->activate("pasteDictate", false);
        portal->activate("rewriteSelection", true);
        portal->activate("rewriteSelection", false);
        // Six activations give four events: the repeated press and the unknown name are dropped.
        QTRY_COMPARE(heard, (QStringList{"pasteDictate down", "pasteDictate up", "rewriteSelection down", "rewriteSelection up"}));
        Settings::remove(QStringLiteral("hotkeys/rewriteSelection"));
    }

    void aChangedShortcutIsBoundAgain() {
        PortalHotkeys grabber(client());
        HotkeyRegistry registry(grabber);
        registry.start();
        QTRY_COMPARE(portal->shortcuts().size(), 4);
        // A false result means the change was accepted: the new trigger is expected at the portal
        // just below.
        QVERIFY(!registry.setShortcut("pasteDictate", QKeyCombination(Qt::MetaModifier, Qt::Key_D)));
        // A portal session can bind its shortcuts only once, so a change needs a new session and a
        // second call, which carries all the shortcuts again.
        QTRY_COMPARE(count(portal->calls(), "BindShortcuts"), 2);
        bool found = false;
        // Qt's Meta modifier is LOGO in the portal's notation.
        for (const StandInPortal::Shortcut& shortcut : portal->shortcuts())
            if (shortcut.id == "pasteDictate") found = shortcut.preferredTrigger == "LOGO+d";
        QVERIFY(found);
        QTRY_COMPARE(portal->openSessions(), 1);  // the earlier session is closed
        Settings::remove(QStringLiteral("hotkeys/pasteDictate"));
    }

    // Hotkeys the desktop would not bind, or stopped serving, say to bind the commands instead.
    void hotkeysTheDesktopDropsSayToBindTheCommands_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the binding is refused") << true;
        QTest::newRow("the session is closed later") << false;
    }
    void hotkeysTheDesktopDropsSayToBindTheCommands() {
        QFETCH(bool, refused);
        // The answer has to be set before the registry starts, since starting sends the request. 2
        // is the response code for a request that ended in some other way than success or the
        // user's cancelling.
        if (refused) portal->answerBind(2);
        PortalHotkeys grabber(client());
        HotkeyRegistry registry(grabber);
        QStringList heard;
        registry.onKeyUp("pasteDictate", [&heard] { heard << "pasteDictate up"; });
        registry.start();
        if (!refused) {
            QTRY_COMPARE(portal->shortcuts().size(), 4);
            QTRY_VERIFY(registry.errorMap().isEmpty());
            // Pressed and not released by the portal, so the key up heard below can come only from
            // the closing of the session.
            portal->activate("pasteDictate", true);
            // Gives the event loop a turn, so the press can be delivered before the session
            // closes.
            QTest::qWait(0);
            portal->closeShortcutsSession();
            // A key held as the session goes is let go.
            QTRY_COMPARE(heard, QStringList{"pasteDictate up"});
        }
        // The whole binding is lost at once, so each of the four hotkeys carries an error,
        // whichever way it was lost.
        QTRY_COMPARE(registry.errorMap().size(), 4);
        const QString error = registry.errorFor("pasteDictate");
        QVERIFY2(error.contains("susso toggle pasteDictate"), qPrintable(error));
    }

    // The hotkeys come from the portal by what it offers, read from it as at start: GNOME 48's
    // portal has global shortcuts, an older GNOME's has none and keeps the toggle commands.
    void theHotkeysFollowThePortalsShortcutsVersion_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("fromPortal");
        QTest::newRow("GNOME 48") << "GNOME" << 1 << true;
        QTest::newRow("GNOME 46, no global shortcuts") << "GNOME" << 0 << false;
        QTest::newRow("KDE, a later version") << "KDE" << 2 << true;
        // The version the portal offers decides, not the desktop's name, so an unknown desktop
        // gets the portal's hotkeys too.
        QTest::newRow("a desktop Susso has no name for") << "Budgie" << 1 << true;
    }
    void theHotkeysFollowThePortalsShortcutsVersion() {
        QFETCH(QString, desktop);
        QFETCH(int, version);
        QFETCH(bool, fromPortal);
        using Hotkeys = platform::DesktopRoutes::Hotkeys;
        // Must come before the probe, which reads the version once. Version 0 stands for a portal
        // without the interface.
        portal->offerShortcuts(version);
        platform::DesktopFacts facts;
        facts.session = platform::DesktopFacts::Session::wayland;
        facts.desktop = desktop;
        probePortal(facts, client());
        QCOMPARE(facts.globalShortcutsVersion, version);
        QCOMPARE(facts.portalInterfaces.contains(PortalHotkeys::interface), version > 0);
        const platform::DesktopRoutes routes = platform::DesktopRoutes::choose(facts);
        QCOMPARE(routes.hotkeys, fromPortal ? Hotkeys::shortcutsPortal : Hotkeys::desktopBindings);
        // Where the portal has none, GNOME's key bindings fire on press only: the holds are
        // bound to the toggle command.
        QCOMPARE(routes.bindingsOnPressOnly, !fromPortal && desktop == "GNOME");
    }

    // Probes the same facts twice, with the portal and without it. The second probe must clear
    // what the first one found, or the routes would still point to a portal that has gone.
    void aPortalThatIsNotThereLeavesTheRoutesUnchosen() {
        platform::DesktopFacts kde;
        kde.session = platform::DesktopFacts::Session::wayland;
        kde.desktop = "KDE";
        kde.waylandGlobals = {"zwlr_data_control_manager_v1"};
        kde.programs = {"wl-copy", "wl-paste"};
        kde.portalRoutes = true;

        probePortal(kde, client());
        QVERIFY(kde.portalInterfaces.contains(PortalRemoteDesktop::interface));
        QVERIFY(kde.portalInterfaces.contains(PortalHotkeys::interface));
        auto routes = platform::DesktopRoutes::choose(kde);
        QCOMPARE(routes.paste, platform::DesktopRoutes::Paste::remoteDesktopPortal);
        QCOMPARE(routes.hotkeys, platform::DesktopRoutes::Hotkeys::shortcutsPortal);

        portal.reset();
        // Only the portal has gone; the bus is still up, so the client connects and finds no one
        // to answer.
        const QDBusConnection alone = client();
        probePortal(kde, alone);
        QCOMPARE(kde.globalShortcutsVersion, 0);
        QVERIFY(kde.portalInterfaces.isEmpty());
        routes = platform::DesktopRoutes::choose(kde);
        QCOMPARE(routes.paste, platform::DesktopRoutes::Paste::none);
        QCOMPARE(routes.hotkeys, platform::DesktopRoutes::Hotkeys::desktopBindings);
        // Should the session be tried all the same, it fails with a sentence, not a hang.
        const Result<void> started = PortalRemoteDesktop(alone).start();
        QVERIFY(!started);
        QVERIFY2(started.error().message.contains("would not open a session"), qPrintable(started.error().message));
    }
};

// D-Bus needs an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(PortalRoutesTest)
#include "test_portal_routes.moc"
