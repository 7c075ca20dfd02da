#include "app/AppDelegate.h"
#include "app/AppWindows.h"
#include "app/ProcessBindings.h"
#include "core/Settings.h"
#include "dictation/HoldFlow.h"
#include "listening/ListeningSession.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/TranscriptPanelController.h"
#include "services/SussoStorage.h"
#include "support/TempHome.h"
#include "support/app/AppCollaborators.h"
#include "support/dictation/StandInHoldFlow.h"
#include "support/listening/StandInSession.h"
#include "support/platform/FakeDesktop.h"
#include "support/engines/StandInEngineChoice.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The order of the members matters: they are destroyed from the last to the first, so the panel
// goes before the hub whose model it uses, and the hub before the flows it points at.
struct Harness {
    StandInSession session;
    StandInHoldFlow dictation;
    StandInHoldFlow rewrite;
    StandInEngineChoice engines;
    FakeDesktop fakes;
    AppCollaborators objects{fakes.desktop};
    std::unique_ptr<AppDelegate> app;
    // The real panel, wired to the hub as the running app wires it; the other windows are
    // counted from the hub's requests.
    std::unique_ptr<TranscriptPanelController> panel;
    QList<bool> panelShows;  // takeFocus of each show
    int botShows = 0, botHides = 0, flashes = 0, acks = 0, firstRuns = 0;

    Harness() {
        bindProcessWideServices(fakes.desktop);
        app = std::make_unique<AppDelegate>(AppDelegate::Flows{&session, &dictation, &rewrite, &engines},
                                            objects.refs());
        panel = std::make_unique<TranscriptPanelController>(&session, app->panelModel(), *fakes.desktop.clipboard,
                                                            fakes.desktop.windowStates.get());
        connectPanelToHub(*panel, *app, objects.hotkeys, objects.typing);
        // Connected before the launch, so the bot and first-run requests the launch itself makes
        // are counted; botVisibilityIsRestoredWithoutWritingItBack and firstRunOpensUntilItIsDone
        // rely on that.
        QObject::connect(app.get(), &AppDelegate::botShowRequested, [this] { ++botShows; });
        QObject::connect(app.get(), &AppDelegate::botHideRequested, [this] { ++botHides; });
        QObject::connect(app.get(), &AppDelegate::copyAcknowledged, [this] {
            ++flashes;
            ++acks;
        });
        QObject::connect(app.get(), &AppDelegate::firstRunRequested, [this] { ++firstRuns; });
        app->applicationDidFinishLaunching();
        // Counted from here on: what launching asked of the panel is not.
        QObject::connect(app.get(), &AppDelegate::panelRequested, [this](bool focus) { panelShows << focus; });
    }
};

}  // namespace

class AppDelegateTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempHome> home;

private slots:
    // Qt Test calls this before each test function and each data row, so each of them has a
    // TempHome of its own.
    void init() { home = std::make_unique<TempHome>(); }

    void listenStopsARecordingWithoutTouchingThePanel() {
        Harness h;
        // With a recording under way the one toggle is a stop, and a stop must not ask for the
        // panel.
        h.session.setState(ListeningSession::State::recording);
        h.app->listen();
        QCOMPARE(h.session.toggles, 1);
        QVERIFY(h.panelShows.isEmpty());
    }

    void listenStartsWhenAnEngineIsReadyAndShowsThePanelWithFocus() {
        Harness h;
        h.app->listen();
        QCOMPARE(h.session.toggles, 1);
        QCOMPARE(h.panelShows, QList<bool>{true});
        QVERIFY(!h.app->panelModel().notice());
    }

    // Only engines.ready differs from the test before: the session is left alone, yet the panel
    // still opens with focus, since the notice is read there.
    void listenWithNothingReadyExplainsAndOffersSettings() {
        Harness h;
        h.engines.ready = false;
        h.app->listen();
        QCOMPARE(h.session.toggles, 0);
        QCOMPARE(h.panelShows, QList<bool>{true});
        const auto notice = h.app->panelModel().notice();
        QVERIFY(notice);
        QCOMPARE(notice->text, QString("Nothing can hear you yet. Pick an engine in Settings ▸ Transcription."));
        QCOMPARE(notice->action, PanelNotice::Action::openSettings);
    }

    void botVisibilityIsRestoredWithoutWritingItBack() {
        {
            // The two Harnesses share one TempHome, like two launches in a row; the inner scope
            // ends the first before the second starts.
            Harness h;  // nothing stored: shown, and still nothing stored
            QVERIFY(h.app->botVisible());
            QCOMPARE(h.botShows, 1);
            // Showing the bot by default must not store a value, or a default would pass for the
            // user's choice.
            QVERIFY(!Settings::contains("showCompanion"));
            h.app->setBotVisible(false);
            QCOMPARE(h.botHides, 1);
            QCOMPARE(Settings::optionalBool("showCompanion"), std::optional<bool>(false));
        }
        Harness h;  // stored false: stays hidden
        QVERIFY(!h.app->botVisible());
        QCOMPARE(h.botShows, 0);
    }

    void firstRunOpensUntilItIsDone() {
        {
            Harness h;
            QCOMPARE(h.firstRuns, 1);
            QVERIFY(h.app->firstRunOpen());
        }
        // The first Harness only opened the first-run window, which does not mark it done, so the
        // test stores the value itself.
        Settings::setValue("firstRunDone", true);
        Harness h;
        QCOMPARE(h.firstRuns, 0);
    }

    void holdErrorsAreShownOncePerOccurrenceWithoutFocus() {
        Harness h;
        const QString message = "Let Susso type for you, then try again";
        h.dictation.fail(message, HoldFlow::ErrorCode::typingNotAllowed);
        // The single false means one show that leaves the focus where it was.
        QTRY_COMPARE(h.panelShows, QList<bool>{false});
        QCOMPARE(h.app->panelModel().notice()->action, PanelNotice::Action::showTypingHelp);

        // Re-reading the same error state shows nothing new.
        emit h.dictation.stateChanged();
        // A wrong second show could also come late, so the event loop gets 20 ms before the count
        // is checked.
        QTest::qWait(20);
        QCOMPARE(h.panelShows.size(), 1);

        // After a good dictation the same error is news again.
        h.dictation.recover();
        // Lets the hub take in the recovery before the next failure; otherwise it could find the
        // same error as before and show nothing.
        QTest::qWait(20);
        h.dictation.fail(message, HoldFlow::ErrorCode::typingNotAllowed);
        QTRY_COMPARE(h.panelShows.size(), 2);
    }

    // The button beside a failure comes from its code; the words never choose it (a sentence
    // that says "Settings" about the desktop's own settings gets no Settings button).
    void theNoticeActionComesFromTheCode_data() {
        // Codes and actions travel as int, which leaves -1 free to say that no button is expected.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("action");  // -1: none
        QTest::newRow("a missing key") << "Add an OpenAI key in Settings." << int(HoldFlow::ErrorCode::needsKey)
                                       << int(PanelNotice::Action::openSettings);
        QTest::newRow("no engine") << "Nothing can hear you yet." << int(HoldFlow::ErrorCode::nothingCanHear)
                                   << int(PanelNotice::Action::openSettings);
        QTest::newRow("typing") << "Let Susso type for you, then try again" << int(HoldFlow::ErrorCode::typingNotAllowed)
                                << int(PanelNotice::Action::showTypingHelp);
        QTest::newRow("the desktop's settings named") << "Plasma's custom shortcuts fire on press only: in System Settings ▸ Shortcuts …"
                                                      << int(HoldFlow::ErrorCode::engineFailed) << -1;
        QTest::newRow("lower-case settings") << "check your settings" << int(HoldFlow::ErrorCode::rewriteFailed) << -1;
        QTest::newRow("plain") << "Couldn't hear anything." << int(HoldFlow::ErrorCode::engineFailed) << -1;
    }
    void theNoticeActionComesFromTheCode() {
        QFETCH(QString, message);
        QFETCH(int, code);
        QFETCH(int, action);
        Harness h;
        // The failure comes from the rewrite flow here and from the dictation flow in the test
        // above, so the notices of both are covered.
        h.rewrite.fail(message, HoldFlow::ErrorCode(code));
        QTRY_VERIFY(h.app->panelModel().notice().has_value());
        const auto notice = *h.app->panelModel().notice();
        QCOMPARE(notice.text, message);
        QCOMPARE(notice.action.has_value() ? int(*notice.action) : -1, action);
    }

    // A dictation whose take is kept offers to try again with it; a take an earlier run left
    // unfinished is offered at launch, and discarding it deletes it.
    void keptRecordingsAreOffered() {
        const QString dir = SussoStorage::recordingsDirectory();
        const QString stranded = dir + "/susso-dictate-6F9619FF-8B86-D011-B42D-00CF4FC964FF.wav";
        QFile file(stranded);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 44 bytes take the place of a WAV header; the other 32000 are 16000 samples of
        // two bytes, a second at 16 kHz mono.
        file.write(QByteArray(44 + 32000, '\0'));  // a second of audio
        file.close();

        // Built after the file is written, because the search for unfinished takes happens at
        // launch.
        Harness h;
        // The take has left its old path by now, while the notice names a file that exists, so the
        // recording is found under its new path.
        QVERIFY(!QFile::exists(stranded));
        auto notice = h.app->panelModel().notice();
        QVERIFY(notice);
        QVERIFY2(notice->text.startsWith("Susso found an unfinished recording from "), qPrintable(notice->text));
        QCOMPARE(notice->action, PanelNotice::Action::transcribeRecording);
        QVERIFY(QFile::exists(notice->recording));
        QCOMPARE(h.panelShows.size(), 0);  // shown at launch, before the count began
        QVERIFY(h.panel->noticeCanDiscard());
        const QString kept = notice->recording;
        h.panel->discardNoticeRecording();
        QVERIFY(!QFile::exists(kept));
        QVERIFY(!h.app->panelModel().notice());

        // No file is made at this path: the offer to try again rests on the path the flow reports.
        h.dictation.kept = dir + "/failed-1765000000-dictate-6F9619FF-8B86-D011-B42D-00CF4FC964FF.wav";
        h.dictation.fail("No answer from 192.168.1.20:8080.");
        QTRY_VERIFY(h.app->panelModel().notice().has_value());
        notice = h.app->panelModel().notice();
        // The second sentence is not in the flow's message; it is added because a take is kept.
        QCOMPARE(notice->text, QString("No answer from 192.168.1.20:8080. Your recording is kept."));
        QCOMPARE(notice->action, PanelNotice::Action::tryAgain);
        QCOMPARE(notice->recording, h.dictation.kept);
        QCOMPARE(h.panel->noticeActionTitle(), QString("Try again"));
    }

    void anyRecordingFlowMakesTheAppListening() {
        Harness h;
        QSignalSpy changed(h.app.get(), &AppDelegate::isAnythingListeningChanged);
        h.rewrite.record(true);
        QVERIFY(h.app->isAnythingListening());
        // The session starts before the rewrite stops, so at least one flow is recording
        // throughout the handover.
        h.session.setState(ListeningSession::State::recording);
        h.rewrite.record(false);
        QVERIFY(h.app->isAnythingListening());
        h.session.setState(ListeningSession::State::idle);
        QVERIFY(!h.app->isAnythingListening());
        // One change when the rewrite starts and one when the session goes idle; the handover
        // between them must not signal.
        QCOMPARE(changed.count(), 2);
    }

    void copyingPutsTheTrimmedTranscriptOnTheClipboard() {
        Harness h;
        FakeClipboard& clipboard = *h.fakes.clipboard;
        clipboard.setString("before");

        // A transcript of nothing but white space is still flushed, but then neither replaces the
        // clipboard nor is acknowledged.
        h.session.setTexts("  \n \t ");
        h.app->copyTranscriptNow();
        // The flush is the one effect to wait for here; the checks after it are for things that
        // must not happen.
        QTRY_COMPARE(h.session.flushes, 1);
        QCOMPARE(clipboard.string(), std::optional<QString>("before"));
        QCOMPARE(h.acks + h.flashes, 0);

        h.session.setTexts("\n  hello there  \n");
        h.app->copyTranscriptNow();
        QTRY_COMPARE(clipboard.string(), std::optional<QString>("hello there"));
        QCOMPARE(h.flashes, 1);
        QCOMPARE(h.acks, 1);
    }

    // The panel's own buttons reach the hub: Listen is listen(), Copy acknowledges through the
    // bot without flushing, and the panel opens beside the bot's frame.
    void thePanelIsWiredToTheHub() {
        Harness h;
        FakeClipboard& clipboard = *h.fakes.clipboard;
        TranscriptPanelController* panel = h.panel.get();
        QVERIFY(panel);
        panel->listen();
        QCOMPARE(h.session.toggles, 1);
        QCOMPARE(h.panelShows, QList<bool>{true});

        h.session.setTexts(" said so \n");
        panel->copy();
        // Compared without a wait, unlike the hub's copy above: with no flush to wait for, the
        // panel's copy is done when copy() returns.
        QCOMPARE(clipboard.string(), std::optional<QString>("said so"));
        QCOMPARE(h.session.flushes, 0);
        QCOMPARE(h.flashes, 1);
        QCOMPARE(h.acks, 1);

        // The frame's middle is at x 300 + 80 = 380, so the panel starts half its width left of
        // that; its top is at 100 + 160 + 8 = 268, a gap of 8 below the bot.
        const QRect bot(300, 100, 160, 160);
        panel->setAnchorFrame(bot);
        panel->show(false);
        QVERIFY(panel->window());
        QCOMPARE(panel->window()->x(), bot.x() + bot.width() / 2 - panel->window()->width() / 2);
        QCOMPARE(panel->window()->y(), bot.y() + bot.height() + 8);
    }
};

// The test class is declared in a .cpp file, so the code moc makes for its Q_OBJECT is included
// below.
QTEST_MAIN(AppDelegateTest)
#include "test_app_delegate.moc"
