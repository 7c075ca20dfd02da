// Desktop notifications, from the events that cause them to a notification server on a bus of
// the test's own: each kind is sent while no window is shown, none while one is, a repeat of a
// kind replaces the earlier one, and the dictated words never go into one.
#include "app/DesktopAlerts.h"
#include "app/HotkeyRegistry.h"
#include "core/Clock.h"
#include "dictation/PasteInjector.h"
#include "dictation/TypingGate.h"
#include "engines/ModelDownloadState.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "support/TempHome.h"
#include "support/core/FakeClock.h"
#include "support/platform/FakeDesktop.h"
#include "support/platform/linux/StandInNotifications.h"
#include "support/platform/linux/StandInPortal.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The leak check in eachKindIsSentWithoutTheWords() looks for the name in this phrase, not for the
// whole phrase. Change one without the other and that check passes whatever is sent.
const QString words = QStringLiteral("meet Priya at the harbour");

// Trusted throughout, so when a paste is refused in these tests the refusal comes from the fake
// input, not from this gate.
struct Typing : TypingGate {
    void refresh() override {}
    bool isTrusted() const override { return true; }
    bool askAgain() override { return true; }
    QString untrustedReason() const override { return {}; }
};

// A model's download as an engine runs it.
class Model : public ModelDownloadState {
public:
    void start() { beginAttempt(); setDownloadProgress(0.4); }
    // Two state changes make up one finished download, and the tests expect a single notification
    // for the pair.
    void finish() { setModelInstalled(true); setDownloadProgress(1.0); }
    void fail(const QString& why) { failAttempt(why); }
    // Installed with no beginAttempt() before it: the case that has to stay silent.
    void foundAtStart() { setModelInstalled(true); }
    // False in each state, so what tells a finished download from a model found at start can't be
    // this call.
    bool attemptRunning() const override { return false; }
};

}  // namespace

class DesktopAlertsTest : public QObject {
    Q_OBJECT

    TempHome home;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<StandInNotifications> server;
    std::unique_ptr<FreedesktopNotifications> notifications;
    std::unique_ptr<FakeDesktop> fakes;
    Typing typing;
    std::unique_ptr<PasteInjector> injector;
    std::unique_ptr<HotkeyRegistry> hotkeys;
    std::unique_ptr<Model> small, large;
    bool windowShown = false;
    std::unique_ptr<DesktopAlerts> alerts;

    // A dictation's words go to the clipboard, and the desktop refuses the paste keys.
    void pasteRefused() {
        // Both settings are needed for a refusal: no route for typing, and an error for the paste
        // keys.
        fakes->input->typeRoute = false;
        fakes->input->pasteError = Error::make("test", 1, "Susso wasn't allowed to press keys.");
        // inject() answers true even though the paste is about to be refused. A failing QVERIFY
        // here leaves only this helper, and the calling test carries on.
        QVERIFY(injector->inject(words));
        // Delayed steps run on the fake clock, so without this second nothing after inject() would
        // have its turn. The clipboard must still hold the words afterwards, since the user now
        // has to paste them by hand.
        clock->run(1000ms);
        QCOMPARE(fakes->clipboard->string(), std::optional<QString>(words));
    }

private slots:
    void init() {
        Clock::install(clock);
        bus = std::make_unique<PrivateBus>();
        QVERIFY2(bus->isUp(), "dbus-daemon did not start");
        server = std::make_unique<StandInNotifications>(*bus);
        // Waits for the server before anything can raise an alert, so the first notification has a
        // receiver.
        QTRY_VERIFY(server->isServing());
        notifications = std::make_unique<FreedesktopNotifications>(bus->connect(QStringLiteral("app")));
        fakes = std::make_unique<FakeDesktop>();
        injector = std::make_unique<PasteInjector>(fakes->desktop.clipboard, fakes->desktop.input, typing);
        hotkeys = std::make_unique<HotkeyRegistry>(*fakes->hotkeys);
        small = std::make_unique<Model>();
        large = std::make_unique<Model>();
        windowShown = false;
        // Comes last because it refers to the objects made above. The labels beside the models
        // turn up in the summaries, as in "Whisper small is ready". The lambda reads windowShown
        // when it is called, so a test can change it after this point.
        alerts = std::make_unique<DesktopAlerts>(
            *notifications,
            DesktopAlerts::Sources{*injector, *hotkeys, {{"Whisper small", small.get()}, {"Whisper large", large.get()}}},
            [this] { return windowShown; });
    }

    // Takes things down in the reverse of init(): the alerts go before what they refer to, the bus
    // goes last. Left to the next init(), the bus would be replaced first, under a server and a
    // client still using the old one.
    void cleanup() {
        alerts.reset();
        large.reset();
        small.reset();
        hotkeys.reset();
        injector.reset();
        fakes.reset();
        notifications.reset();
        server.reset();
        bus.reset();
    }

    void eachKindIsSentWithoutTheWords() {
        pasteRefused();
        // Alt+Space is the default of pasteDictate. It has to be taken before start(), which is
        // when the grab is tried.
        fakes->hotkeys->takenByOthers << QKeyCombination(Qt::AltModifier, Qt::Key_Space);
        hotkeys->start();
        small->start();
        small->finish();
        large->start();
        large->fail("The download stopped: the server answered 404.");

        QTRY_COMPARE(server->received.size(), 4);
        QStringList summaries;
        for (const auto& sent : std::as_const(server->received)) {
            summaries << sent.summary;
            QVERIFY2(!sent.summary.contains("Priya") && !sent.body.contains("Priya"), qPrintable(sent.body));
            QCOMPARE(sent.appName, QString("Susso"));
            QCOMPARE(sent.hints.value("desktop-entry").toString(), QString("com.orvane.susso"));
        }
        // Compared in order, so the events above must be raised in this order too: paste, hotkey,
        // finished download, failed download.
        QCOMPARE(summaries, (QStringList{"Your words are on the clipboard", "A hotkey is taken", "Whisper small is ready",
                                         "Whisper large didn't download"}));
        QVERIFY(server->received[0].body.contains("Ctrl+V"));
        QVERIFY2(server->received[1].body.startsWith("Alt+Space is taken by another program"),
                 qPrintable(server->received[1].body));
        QCOMPARE(server->received[3].body, QString("The download stopped: the server answered 404."));
    }

    void nothingIsSentWhileAWindowIsShownOrForNoNews() {
        // Covers the refused paste and the whole download of the small model; neither may turn up
        // later, once the window is gone.
        windowShown = true;
        pasteRefused();
        small->start();
        small->finish();
        // A model found at start was no download; nor is an error with no download under way.
        windowShown = false;
        large->foundAtStart();
        large->fail("Model preload failed: the file is damaged.");
        // The same hotkey error again is no news either.
        fakes->hotkeys->takenByOthers << QKeyCombination(Qt::AltModifier, Qt::Key_Space);
        hotkeys->start();
        // Fails again with the same text as start() did, so the count below stays at one.
        hotkeys->retryFailed();
        QTRY_COMPARE(server->received.size(), 1);
        // The wait above ends as soon as one notification is in, so a second one still on its way
        // would go unseen without this pause.
        QTest::qWait(200);
        QCOMPARE(server->received.size(), 1);
        QCOMPARE(server->received[0].summary, QString("A hotkey is taken"));
    }

    void aRepeatReplacesTheEarlierOfItsKind() {
        pasteRefused();
        QTRY_COMPARE(server->received.size(), 1);
        pasteRefused();
        QTRY_COMPARE(server->received.size(), 2);
        // The server's list grows for a replacement as well, so its size proves nothing here. The
        // sign is that the second call carries the id given to the first.
        QCOMPARE(server->received[1].replaces, server->received[0].id);
    }
};

QTEST_MAIN(DesktopAlertsTest)
#include "test_desktop_alerts.moc"
