// Onboarding over stand-in permissions and engines: the steps and their buttons, the
// once-a-second look at the permissions, what "Done" and closing the window each leave behind,
// and the window itself with the keyboard.
#include "core/Clock.h"
#include <optional>
#include "core/Settings.h"
#include "engines/TranscriptionSettings.h"
#include "support/TempHome.h"
#include "support/core/FakeClock.h"
#include "support/ui/FakeEngineSources.h"
#include "ui/WindowHost.h"
#include "ui/firstrun/FirstRunController.h"
#include "ui/firstrun/FirstRunWindowController.h"
#include "ui/picker/EnginePickerModel.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Kind = TranscriptionEngineKind;

// doneGetsTheChosenEngineReady keeps engines and their facts in its data table, which stores them
// as QVariants.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(EngineFacts)

namespace {

QStringList qmlWarnings;

// Collects the warnings that come from QML under qrc:/ for cleanup() to check, and prints each
// message, since Qt's own handler no longer does.
void recordQmlWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String("qrc:/"))) qmlWarnings << message;
    fprintf(stderr, "%s\n", qPrintable(message));
}

// The permissions as the test sets them, and what the window asked for.
struct Desk {
    // The answers the checks give. They are read anew at each look, so a test can change one while
    // a controller is running.
    bool microphone = false;
    bool typing = false;
    // Counts the looks at the typing permission, which is how a test can tell that they have
    // stopped.
    int typingLooks = 0;
    QStringList opened;
    // The try: whether an insert starts, and the text it puts in the field (none: nothing lands).
    bool insertStarts = true;
    std::optional<QString> lands;
    QStringList inserted;

    // The functions hold a pointer to this Desk, so it has to outlive the controller and stay
    // where it is. The fixture keeps it as a member and resets it by assignment for that reason.
    FirstRunController::Checks checks() {
        FirstRunController::Checks s;
        // This answer comes through a coroutine while the one for typing is a plain call, so the
        // tests wait for the microphone with QTRY_COMPARE and read typing directly.
        s.microphoneAllowed = [this]() -> QCoro::Task<bool> { co_return microphone; };
        s.typingAllowed = [this] {
            ++typingLooks;
            return typing;
        };
        // Only notes the text and says whether the insert started. Nothing reaches the field from
        // here; the test plays that part with noteTryText().
        s.insertText = [this](const QString& text) {
            inserted << text;
            return insertStarts;
        };
        return s;
    }
    static FirstRunController::Texts texts() {
        return {QStringLiteral("Ctrl+Alt+D"), QStringLiteral("On this desktop Susso pastes through XTEST.")};
    }
    // Notes where the window sent the user.
    template <class Window>
    void watch(Window& window) {
        // The controller and the window controller have the same two signals, so one template
        // serves both.
        QObject::connect(&window, &Window::soundSettingsRequested, [this] { opened << "sound"; });
        QObject::connect(&window, &Window::typingSettingsRequested, [this] { opened << "typing"; });
    }
};

EngineFacts facts(bool installed, std::optional<double> progress = std::nullopt, bool localeSupported = true) {
    EngineFacts f;
    f.installed = installed;
    f.progress = progress;
    f.localeSupported = localeSupported;
    return f;
}

// Empty as long as no engine has been stored, which the tests use to show that nothing was chosen
// yet.
QString storedEngine() { return Settings::stringValue(QString::fromLatin1(TranscriptionSettings::engineKey)); }

}  // namespace

// Each test starts from an empty home, a clock that moves only when told to, engines with nothing
// installed and a Desk that denies both permissions. Most tests drive FirstRunController directly;
// the last three go through the window. Results are read from the stored settings, the calls the
// engines received and the Desk's notes.
class FirstRunTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempHome> home;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<FakeEngineSources> sources;
    Desk desk;

private slots:
    void initTestCase() {
        qInstallMessageHandler(recordQmlWarnings);
        // Turns accessibility on with no screen reader attached, so that the window test can ask
        // controls for their names.
        QAccessible::setActive(true);
    }
    void init() {
        home = std::make_unique<TempHome>();
        clock = std::make_shared<FakeClock>();
        // Has to be in place before a test builds its controller, whose once-a-second looks run on
        // this clock.
        Clock::install(clock);
        sources = std::make_unique<FakeEngineSources>(EngineKind::allCases(), Kind::whisperLocal);
        for (Kind kind : {Kind::systemSpeech, Kind::whisperLarge, Kind::whisperLocal}) sources->set(kind, facts(false));
        // Assigns into the same object, so no answer or note from the test before is left.
        desk = Desk();
        qmlWarnings.clear();
    }
    void cleanup() {
        // Takes the fake clock out again, so it does not stay installed between tests.
        Clock::install(nullptr);
        QVERIFY2(qmlWarnings.isEmpty(), qPrintable(qmlWarnings.join('\n')));
    }

    void theStepsFollowThePermissionsAndStoreTheRecommendation() {
        FirstRunController run(*sources, desk.checks(), desk.texts());
        desk.watch(run);
        QCOMPARE(run.step(), 0);
        QCOMPARE(run.stepText(), QStringLiteral("Step 1 of 3"));
        QTRY_COMPARE(run.micStatus(), FirstRunController::MicStatus::denied);
        QCOMPARE(run.forwardTitle(), QStringLiteral("Next"));
        // The microphone step says "Next" either way, and only the emphasis shows whether the
        // permission is there. The typing step changes its title as well, to "Skip for now".
        QVERIFY(!run.forwardEmphasised());
        run.openSoundSettings();
        QCOMPARE(desk.opened, QStringList{"sound"});

        // A microphone that appears shows up within a second; "Next" turns copper.
        desk.microphone = true;
        // One second on the fake clock is enough for the next look at the permissions.
        clock->advanceInSteps(1.0);
        QTRY_COMPARE(run.micStatus(), FirstRunController::MicStatus::allowed);
        QVERIFY(run.forwardEmphasised());

        run.next();
        QCOMPARE(run.step(), 1);
        QVERIFY(run.typingText().startsWith("Hold Ctrl+Alt+D, speak"));
        QCOMPARE(run.forwardTitle(), QStringLiteral("Skip for now"));
        QVERIFY(!run.forwardEmphasised());
        desk.typing = true;
        clock->advanceInSteps(1.0);
        QCOMPARE(run.forwardTitle(), QStringLiteral("Next"));
        QVERIFY(run.forwardEmphasised());

        // Nothing is stored before the engine step shows; then the recommendation is.
        QCOMPARE(storedEngine(), QString());
        run.next();
        QCOMPARE(run.step(), 2);
        QCOMPARE(run.forwardTitle(), QStringLiteral("Done"));
        QCOMPARE(storedEngine(), QStringLiteral("whisper-local"));
        run.back();
        QCOMPARE(run.step(), 1);
        // Going back does not take the stored engine away.
        QCOMPARE(storedEngine(), QStringLiteral("whisper-local"));
        run.next();
        // A choice is stored at once, without waiting for "Done".
        run.picker()->select(QStringLiteral("whisperkit-turbo"));
        QCOMPARE(storedEngine(), QStringLiteral("whisperkit-turbo"));

        run.back();
        run.back();
        // From step 2 the first two calls reach step 0; the third has nowhere to go and must leave
        // it at 0.
        run.back();
        QCOMPARE(run.step(), 0);
        QVERIFY(!Settings::contains("firstRunDone"));
    }

    // The typing step's try: the sample is put at the cursor, and only its arrival in the field
    // counts as working.
    void theTryReportsWhatReallyArrived_data() {
        QTest::addColumn<bool>("typing");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<std::optional<QString>>("lands");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        const QString sample = QStringLiteral("Susso can type here.");
        QTest::newRow("the words arrive") << true << true << std::optional(sample) << "worked" << "It works";
        // What the user typed before may stay in front: "xSusso can type here." still counts, so
        // the check is not for an exact match.
        QTest::newRow("they arrive after the user's own") << true << true << std::optional("x" + sample) << "worked" << "It works";
        // The first nine characters are "Susso can", which is text but not the whole sample, so it
        // counts as a failure.
        QTest::newRow("only part of them") << true << true << std::optional(sample.left(9)) << "failed" << "Nothing arrived";
        QTest::newRow("nothing arrives") << true << true << std::optional<QString>() << "failed" << "Nothing arrived";
        // This row fails to start as the next one does; the message has to name the permission as
        // the reason, since that is what the user can change.
        QTest::newRow("typing not allowed") << false << false << std::optional<QString>() << "failed" << "allow it above";
        QTest::newRow("the insert can't start") << true << false << std::optional<QString>() << "failed" << "couldn't start";
    }
    void theTryReportsWhatReallyArrived() {
        QFETCH(bool, typing);
        QFETCH(bool, starts);
        QFETCH(std::optional<QString>, lands);
        QFETCH(QString, state);
        QFETCH(QString, message);
        desk.typing = typing;
        desk.insertStarts = starts;
        // The 1 opens the controller on the typing step, without walking there through the
        // microphone step.
        FirstRunController run(*sources, desk.checks(), desk.texts(), 1);
        desk.watch(run);
        QCOMPARE(run.routeText(), QStringLiteral("On this desktop Susso pastes through XTEST."));
        QCOMPARE(run.tryState(), QString());

        run.tryInsert();
        // Holds in each row, the one without permission included: the insert is attempted either
        // way.
        QCOMPARE(desk.inserted, QStringList{run.trySample()});
        if (starts) {
            QCOMPARE(run.tryState(), QStringLiteral("trying"));
            run.tryInsert();  // a second press while it runs does nothing
            QCOMPARE(desk.inserted.size(), 1);
        }
        // Plays the text field reporting its content. In the rows where nothing lands the call is
        // left out and the wait simply runs out.
        if (lands) run.noteTryText(*lands);
        // Goes a tenth of a second past the longest wait, in steps of 0.1 s, so timers on the way
        // fire in order and the try has ended by the next line.
        clock->advanceInSteps(std::chrono::duration<double>(FirstRunController::tryWait).count() + 0.1, 0.1);
        QCOMPARE(run.tryState(), state);
        QVERIFY2(run.tryMessage().contains(message), qPrintable(run.tryMessage()));
    }

    void closingEndsOnboardingOnceWithoutADownloadOrAnEngine() {
        FirstRunController run(*sources, desk.checks(), desk.texts());
        desk.watch(run);
        QSignalSpy finished(&run, &FirstRunController::finished);
        run.finish();
        run.finish();
        // Comes after finish(), so it must neither announce the end a second time nor start a
        // download.
        run.done();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Settings::optionalBool("firstRunDone"), std::optional<bool>(true));
        QCOMPARE(sources->calls, QStringList());
        QCOMPARE(storedEngine(), QString());
        // The permissions are no longer looked at.
        const int looks = desk.typingLooks;
        // Three seconds would bring about three more looks if the once-a-second timer were still
        // running.
        clock->advanceInSteps(3.0);
        QCOMPARE(desk.typingLooks, looks);
    }

    void doneGetsTheChosenEngineReady_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<EngineFacts>("state");
        QTest::addColumn<QStringList>("calls");
        // The last column lists the calls "Done" must make to the engines; an empty list means
        // that it starts nothing.
        QTest::newRow("small model missing") << Kind::whisperLocal << facts(false) << QStringList{"install whisper-local"};
        QTest::newRow("large model missing") << Kind::whisperLarge << facts(false) << QStringList{"install whisperkit-turbo"};
        // A progress value means the download is already under way, so it must not be started
        // again.
        QTest::newRow("large model already downloading") << Kind::whisperLarge << facts(false, 0.3) << QStringList();
        QTest::newRow("small model installed") << Kind::whisperLocal << facts(true) << QStringList();
        QTest::newRow("system speech ready") << Kind::systemSpeech << facts(true) << QStringList();
        // Installed, but without support for the language: here "Done" has to install although the
        // engine itself is present.
        QTest::newRow("system speech lacks the language")
            << Kind::systemSpeech << facts(true, std::nullopt, false) << QStringList{"install apple-speech"};
        QTest::newRow("system speech installing") << Kind::systemSpeech << facts(false, 0.1) << QStringList();
        QTest::newRow("a cloud engine needs nothing here") << Kind::whisperCloud << facts(false) << QStringList();
    }

    void doneGetsTheChosenEngineReady() {
        QFETCH(Kind, kind);
        QFETCH(EngineFacts, state);
        QFETCH(QStringList, calls);
        sources->set(kind, state);
        EngineFacts keyed;
        keyed.keySet = true;
        // A cloud engine without its key cannot be picked. This also replaces the facts the cloud
        // row has just set above.
        sources->set(Kind::whisperCloud, keyed);
        // The 2 opens the controller on the engine step.
        FirstRunController run(*sources, desk.checks(), desk.texts(), 2);
        desk.watch(run);
        run.picker()->setSelectedKind(kind);
        QCOMPARE(storedEngine(), EngineKind::identifier(kind));
        run.done();
        QCOMPARE(sources->calls, calls);
        QCOMPARE(Settings::optionalBool("firstRunDone"), std::optional<bool>(true));
    }

    void theWindowIsWalkedWithTheKeyboardAndReturnIsDone() {
        int doneCalls = 0;
        // Declared after doneCalls, so the window is gone before the counter that its signal
        // handler writes to.
        FirstRunWindowController window(desk.checks(), desk.texts(), *sources);
        desk.watch(window);
        QObject::connect(&window, &FirstRunWindowController::done, [&] { ++doneCalls; });
        window.show();
        QQuickWindow* view = window.host()->window();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(view->title(), QStringLiteral("Welcome to Susso"));
        QCOMPARE(view->size(), QSize(520, 470));
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view));

        // Tab reaches the forward button; Return on it moves on, twice.
        // Every control the keyboard lands on has a name for screen readers.
        QStringList unnamed;
        // Looks at the focused item before pressing Tab, so a control that already has the focus
        // is found without moving. On the way it notes each tab stop without an accessible name,
        // and it gives up after 20 tries.
        auto tabTo = [&](const QString& name) {
            for (int i = 0; i < 20; ++i) {
                QQuickItem* item = view->activeFocusItem();
                if (item && item->activeFocusOnTab()) {
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
                    if (!a || a->text(QAccessible::Name).isEmpty())
                        unnamed << item->objectName();
                }
                // The forward button exists in two looks under two names; the check for visibility
                // keeps a hidden one from being taken for the one on screen.
                if (item && item->objectName() == name && item->isVisible()) return true;
                QTest::keyClick(view, Qt::Key_Tab);
            }
            return false;
        };
        // Neither permission is given in this test, so the forward button has its quiet look on
        // both of the first steps.
        QVERIFY(tabTo("forwardButtonQuiet"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window.controller()->step(), 1);
        QVERIFY(tabTo("forwardButtonQuiet"));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(window.controller()->step(), 2);

        // On the engine step the picker's rows take the keyboard; Space picks, Return is Done.
        QVERIFY(tabTo("engineRow-whisperkit-turbo"));
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(storedEngine(), QStringLiteral("whisperkit-turbo"));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(',')));
        // The focus is on a picker row and not on a button, so Return has to work as "Done" from
        // there.
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(!view->isVisible());
        // The window hides at once, while the signal may arrive a little later, so this waits for
        // it.
        QTRY_COMPARE(doneCalls, 1);
        QCOMPARE(sources->calls, QStringList{"install whisperkit-turbo"});
        QCOMPARE(Settings::optionalBool("firstRunDone"), std::optional<bool>(true));
    }

    // "Next" turns from copper to quiet when the step it leads to waits on a permission: the
    // keyboard stays on it instead of falling out of the window.
    void theKeyboardFollowsTheForwardButtonAcrossItsLooks() {
        // Set before the window is built, while typing stays denied: the button is copper on the
        // first step and quiet on the second, which is the change under test.
        desk.microphone = true;
        FirstRunWindowController window(desk.checks(), desk.texts(), *sources);
        desk.watch(window);
        window.show();
        QQuickWindow* view = window.host()->window();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view));
        // Until the first answer about the microphone is in, the copper button is not the one
        // shown and Tab could not reach it.
        QTRY_COMPARE(window.controller()->micStatus(), FirstRunController::MicStatus::allowed);
        for (int i = 0; i < 10 && (!view->activeFocusItem() || view->activeFocusItem()->objectName() != "forwardButton"); ++i)
            QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->activeFocusItem()->objectName(), QStringLiteral("forwardButton"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(window.controller()->step(), 1);
        // Guards the next line, which would read through a null pointer if the focus had been
        // lost.
        QVERIFY(view->activeFocusItem());
        QCOMPARE(view->activeFocusItem()->objectName(), QStringLiteral("forwardButtonQuiet"));
    }

    void closingTheWindowEndsOnboarding() {
        int doneCalls = 0;
        FirstRunWindowController window(desk.checks(), desk.texts(), *sources);
        desk.watch(window);
        QObject::connect(&window, &FirstRunWindowController::done, [&] { ++doneCalls; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(window.host()->window()));
        // Closes the window as its title bar would, with no button pressed, so onboarding ends but
        // no engine is downloaded.
        window.host()->window()->close();
        QTRY_COMPARE(doneCalls, 1);
        QVERIFY(!window.host()->isVisible());
        QCOMPARE(Settings::optionalBool("firstRunDone"), std::optional<bool>(true));
        QCOMPARE(sources->calls, QStringList());
        // The wait above returns as soon as the count reaches 1; these 50 ms give a second signal
        // the time to show up.
        QTest::qWait(50);
        QCOMPARE(doneCalls, 1);
    }
};

QTEST_MAIN(FirstRunTest)
#include "test_first_run.moc"
