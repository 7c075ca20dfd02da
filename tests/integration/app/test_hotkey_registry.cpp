/*
 * Drives the hotkey registry against a grabber that lives in memory, and checks which combinations
 * it takes, which handlers a press reaches, what it stores and what it says when a combination
 * can't be had. init() gives each test a fresh grabber and registry and removes stored hotkeys,
 * because the tests share one settings file. handleAll() makes handlers write to a log, so a run
 * of presses reads as a list of names. Grabs begin with start(), so a test sets up what other
 * programs hold before calling it. The recorder is tested on top of the same registry.
 */
#include "app/HotkeyRecorder.h"
#include "app/HotkeyRegistry.h"
#include "core/Settings.h"
#include "support/FakeHotkeyGrabber.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The first four are the defaults of pasteDictate, toggleListen, showPanel and rewriteSelection,
// in that order. Ctrl+Alt+L is nobody's default, so tests can record it without a clash.
const QKeyCombination altSpace(Qt::AltModifier, Qt::Key_Space);
const QKeyCombination altShiftSpace(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Space);
const QKeyCombination altShiftP(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P);
const QKeyCombination ctrlAltSpace(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space);
const QKeyCombination ctrlAltL(Qt::ControlModifier | Qt::AltModifier, Qt::Key_L);
}  // namespace

class HotkeyRegistryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Registries refer to this object, so it is declared before the registry and outlives it.
    FakeHotkeyGrabber grabber;
    std::unique_ptr<HotkeyRegistry> registry;
    QStringList log;

    // Each lambda copies the name, since the loop's reference is gone by the time a key is
    // pressed. Names without a shortcut get handlers too.
    void handleAll(HotkeyRegistry& r) {
        for (const QString& name : r.names()) {
            r.onKeyDown(name, [this, name] { log << name + QStringLiteral(" down"); });
            r.onKeyUp(name, [this, name] { log << name + QStringLiteral(" up"); });
        }
    }

private slots:
    // Has to come before the first registry, which reads its shortcuts from these settings. The
    // temporary directory keeps the user's own file out of it.
    void initTestCase() { Settings::useFile(dir.filePath("settings.ini")); }

    void init() {
        // Several tests leave a recorded or cleared shortcut behind. A hotkey name added to the
        // registry must be added here as well, or its stored value reaches the next test.
        for (const char* key : {"toggleListen", "showPanel", "pasteDictate", "rewriteSelection", "pasteLastTranscript"})
            Settings::remove(QStringLiteral("hotkeys/") + QLatin1String(key));
        // Assigned in place, which drops old grabs and the list of taken keys. cleanup() has
        // already destroyed the registry that referred to it.
        grabber = FakeHotkeyGrabber();
        registry = std::make_unique<HotkeyRegistry>(grabber);
        log.clear();
    }

    void cleanup() { registry.reset(); }

    void definesTheNamesWithTheirDefaults() {
        QCOMPARE(registry->names(),
                 (QStringList{"toggleListen", "showPanel", "pasteDictate", "rewriteSelection", "pasteLastTranscript"}));
        QCOMPARE(registry->shortcutText("toggleListen"), QStringLiteral("Alt+Shift+Space"));
        QCOMPARE(registry->shortcutText("showPanel"), QStringLiteral("Alt+Shift+P"));
        QCOMPARE(registry->shortcutText("pasteDictate"), QStringLiteral("Alt+Space"));
        QCOMPARE(registry->shortcutText("rewriteSelection"), QStringLiteral("Ctrl+Alt+Space"));
        // Pasting the last transcript waits for the user to record a shortcut.
        QCOMPARE(registry->shortcutText("pasteLastTranscript"), QString());
        QVERIFY(grabber.grabs.empty());  // nothing is grabbed before start()
        registry->start();
        // Five names but four grabs: the one with an empty shortcut has nothing to take.
        QCOMPARE(grabber.grabs.size(), std::size_t(4));
        QVERIFY(registry->errorMap().isEmpty());
        // Once started, a new shortcut is grabbed at once, with no second start(). An empty
        // optional means it was accepted.
        QCOMPARE(registry->setShortcut("pasteLastTranscript", ctrlAltL), std::nullopt);
        QCOMPARE(grabber.grabs.size(), std::size_t(5));
    }

    // Escape is grabbed only while asked (a hold runs): alone and with the modifiers of the
    // holds' shortcuts, which the user may still be holding; never while a recorder listens.
    void theCancelKeyIsGrabbedOnlyWhileAsked() {
        // The two with modifiers follow from the defaults of the holds: Alt+Space gives
        // Alt+Escape, and Ctrl+Alt+Space gives Ctrl+Alt+Escape.
        const QKeyCombination escape(Qt::Key_Escape), altEscape(Qt::AltModifier, Qt::Key_Escape),
            ctrlAltEscape(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Escape);
        grabber.takenByOthers << ctrlAltEscape;
        QSignalSpy pressed(registry.get(), &HotkeyRegistry::cancelKeyPressed);
        // A request made early is remembered: start() below takes the keys without being asked
        // again.
        registry->setCancelKeyGrabbed(true);
        QVERIFY(grabber.grabs.empty());  // not before start()
        registry->start();
        QVERIFY(grabber.isGrabbed(escape));
        QVERIFY(grabber.isGrabbed(altEscape));
        QVERIFY(!grabber.isGrabbed(ctrlAltEscape));  // another program's; the others still work
        // A cancel key that can't be had is passed over in silence; the error map is for the named
        // hotkeys.
        QVERIFY(registry->errorMap().isEmpty());
        QVERIFY(grabber.press(altEscape));
        QVERIFY(grabber.release(altEscape));
        QVERIFY(grabber.press(escape));
        // One for Alt+Escape and one for Escape alone; the release in between adds nothing.
        QCOMPARE(pressed.count(), 2);
        registry->setSuspended(true);
        QVERIFY(!grabber.isGrabbed(escape));
        // The request outlives the suspension, so the keys come back without another
        // setCancelKeyGrabbed(true).
        registry->setSuspended(false);
        QVERIFY(grabber.isGrabbed(escape));
        registry->setCancelKeyGrabbed(false);
        QVERIFY(!grabber.isGrabbed(escape));
        QVERIFY(!grabber.isGrabbed(altEscape));
        // Only the four named hotkeys remain, so no variant of Escape is left grabbed and kept
        // from other programs.
        QCOMPARE(grabber.grabs.size(), std::size_t(4));
        QCOMPARE(pressed.count(), 2);
    }

    void callsTheHandlersOfTheNamePressed() {
        handleAll(*registry);
        registry->start();
        QVERIFY(grabber.press(altSpace));
        QVERIFY(grabber.release(altSpace));
        QVERIFY(grabber.press(ctrlAltSpace));
        QVERIFY(grabber.release(ctrlAltSpace));
        // Stays down until its key-up handler has been taken away, so that the release meets an
        // empty handler.
        QVERIFY(grabber.press(altShiftP));
        QCOMPARE(log, (QStringList{"pasteDictate down", "pasteDictate up", "rewriteSelection down",
                                   "rewriteSelection up", "showPanel down"}));
        // A name without a key-up handler ignores the release.
        registry->onKeyUp("showPanel", {});
        QVERIFY(grabber.release(altShiftP));
        QCOMPARE(log.size(), 5);
    }

    void aRecordedShortcutReplacesTheDefaultAndIsKept() {
        handleAll(*registry);
        registry->start();
        QSignalSpy changed(registry.get(), &HotkeyRegistry::shortcutChanged);
        // One call does four things checked below: it announces the change, stores the text, lets
        // the old combination go and grabs the new one.
        QCOMPARE(registry->setShortcut("toggleListen", ctrlAltL), std::nullopt);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Settings::stringValue("hotkeys/toggleListen"), QStringLiteral("Ctrl+Alt+L"));
        QVERIFY(!grabber.isGrabbed(altShiftSpace));
        QVERIFY(grabber.press(ctrlAltL));
        QCOMPARE(log, QStringList{"toggleListen down"});
        // Setting the same again announces nothing.
        registry->setShortcut("toggleListen", ctrlAltL);
        QCOMPARE(changed.count(), 1);

        // A later run reads it back.
        registry.reset();
        // Made on the same settings file but not started, so the shortcut it reports can only come
        // from what was stored.
        HotkeyRegistry later(grabber);
        QCOMPARE(later.shortcut("toggleListen"), ctrlAltL);
        later.resetToDefault("toggleListen");
        // Going back to the default removes the entry instead of writing the default's text into
        // it.
        QVERIFY(!Settings::contains("hotkeys/toggleListen"));
        QCOMPARE(later.shortcut("toggleListen"), altShiftSpace);
    }

    void refusesAShortcutAnotherNameUsesAndCanClearOne() {
        registry->start();
        // A refusal returns the text to show the user and leaves the old shortcut in force.
        QCOMPARE(registry->setShortcut("showPanel", altSpace),
                 std::optional<QString>("Alt+Space is already used by another Susso hotkey"));
        QCOMPARE(registry->shortcut("showPanel"), altShiftP);
        // A default-made combination stands for no shortcut, so this clears the hotkey and
        // releases its grab.
        QCOMPARE(registry->setShortcut("showPanel", QKeyCombination()), std::nullopt);
        QCOMPARE(registry->shortcutText("showPanel"), QString());
        QVERIFY(!grabber.isGrabbed(altShiftP));
        // The entry has to stay after clearing. With no entry the name falls back to its default,
        // and Alt+Shift+P would return at the next start.
        QVERIFY(Settings::contains("hotkeys/showPanel"));
        HotkeyRegistry later(grabber);
        QCOMPARE(later.shortcutText("showPanel"), QString());
    }

    // A desktop that grants no grabs: each name says what to bind (a toggle where bindings fire
    // on press only), and the commands a binding runs reach the same handlers.
    void onADesktopWithoutGrabsBindingsReachTheHandlers_data() {
        QTest::addColumn<platform::HotkeyGrabber::Outcome>("outcome");
        QTest::addColumn<QString>("advice");
        // With both edges available, a hold takes two bindings, one for the press and one for the
        // release.
        QTest::newRow("press and release") << platform::HotkeyGrabber::Outcome::byDesktop
                                           << QStringLiteral("\"susso press pasteDictate\" (and its release to "
                                                             "\"susso release pasteDictate\")");
        // No release will come, so a hold becomes a toggle: the first press starts it and the
        // second finishes it.
        QTest::newRow("press only") << platform::HotkeyGrabber::Outcome::byDesktopOnPress
                                    << QStringLiteral("\"susso toggle pasteDictate\" (press once to start, again to finish)");
    }
    void onADesktopWithoutGrabsBindingsReachTheHandlers() {
        QFETCH(platform::HotkeyGrabber::Outcome, outcome);
        QFETCH(QString, advice);
        // Gives the row's outcome for each grab and drops the handlers it is offered. No key can
        // arrive through it, so what the log shows came from deliver().
        struct NoGrabs : platform::HotkeyGrabber {
            Outcome outcome;
            void setHandlers(Handlers) override {}
            Outcome grab(int, QKeyCombination) override { return outcome; }
            void release(int) override {}
        } desktop;
        desktop.outcome = outcome;
        HotkeyRegistry bound(desktop);
        handleAll(bound);
        // Taking the key-up handler away is what makes hasKeyUp() answer false for this name at
        // the end.
        bound.onKeyUp("showPanel", nullptr);
        bound.start();
        QCOMPARE(bound.errorFor("pasteDictate"),
                 QStringLiteral("Your desktop keeps Alt+Space to itself: bind it in its keyboard settings to ") + advice);
        // One piece of advice for each name with a shortcut; the fifth has none, so there is
        // nothing to bind.
        QCOMPARE(bound.errorMap().size(), 4);
        bound.deliver("pasteDictate", true);
        bound.deliver("pasteDictate", false);
        // An unknown name is ignored: the log below holds just the two entries of pasteDictate.
        bound.deliver("nothing", true);
        QCOMPARE(log, (QStringList{"pasteDictate down", "pasteDictate up"}));
        QVERIFY(bound.hasKeyUp("rewriteSelection"));
        QVERIFY(!bound.hasKeyUp("showPanel"));
    }

    void reportsAShortcutTakenElsewhereAndKeepsTheOthers() {
        handleAll(*registry);
        grabber.takenByOthers = {altSpace};
        QSignalSpy errors(registry.get(), &HotkeyRegistry::errorsChanged);
        registry->start();
        QCOMPARE(registry->errorFor("pasteDictate"), QStringLiteral("Alt+Space is taken by another program"));
        // The whole of start() announces its errors once.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(registry->errorMap().size(), 1);
        QVERIFY(grabber.press(altShiftSpace));
        QVERIFY(grabber.press(ctrlAltSpace));
        QVERIFY(grabber.press(altShiftP));
        // The fake answers false for a combination nobody has grabbed, which shows that the
        // refused one was not taken after all.
        QVERIFY(!grabber.press(altSpace));
        QCOMPARE(log, (QStringList{"toggleListen down", "rewriteSelection down", "showPanel down"}));
        // Once the other program lets go, trying again takes it.
        registry->retryFailed();
        QCOMPARE(registry->errorFor("pasteDictate"), QStringLiteral("Alt+Space is taken by another program"));
        grabber.takenByOthers.clear();
        // A retry takes the combination as soon as it is free and clears the error text. The one
        // before it, with the key still taken, left the message as it was.
        registry->retryFailed();
        QCOMPARE(registry->errorFor("pasteDictate"), QString());
        QVERIFY(grabber.press(altSpace));
        QCOMPARE(log.last(), QStringLiteral("pasteDictate down"));
    }

    void aHoldEndsWhenItsGrabGoes() {
        handleAll(*registry);
        registry->start();
        // The grabs go while the key is down (a shortcut recorder opens): the hold ends there,
        // and the key's real release later is not a second key-up.
        QVERIFY(grabber.press(altSpace));
        // Suspending must call the key-up handler itself. The real release no longer reaches the
        // registry, and a dictation begun by this press would otherwise go on with nothing to end
        // it.
        registry->setSuspended(true);
        QCOMPARE(log, (QStringList{"pasteDictate down", "pasteDictate up"}));
        registry->setSuspended(false);
        // The combination is grabbed again by now, yet this release belongs to no press of the new
        // grab, so the log stays at two entries.
        QVERIFY(!grabber.release(altSpace));
        QCOMPARE(log.size(), 2);
    }

    void aGrabLostAfterTheKeyboardChangedIsReported() {
        registry->start();
        QSignalSpy errors(registry.get(), &HotkeyRegistry::errorsChanged);
        // Plays a grab that start() had won and that goes later, with the reason given. The
        // registry has to learn of it from the grabber, as it makes no call of its own here.
        QVERIFY(grabber.lose(altShiftP, platform::HotkeyGrabber::Outcome::taken));
        QCOMPARE(registry->errorFor("showPanel"), QStringLiteral("Alt+Shift+P is taken by another program"));
        QCOMPARE(errors.count(), 1);
        // Nothing is listed as taken in the fake, so the retry succeeds and the error goes.
        registry->retryFailed();
        QCOMPARE(registry->errorFor("showPanel"), QString());
        QVERIFY(grabber.isGrabbed(altShiftP));
    }

    void textAndParsingRoundTrip_data() {
        QTest::addColumn<QString>("text");
        // Key and modifiers packed into one integer, which the test unpacks again with
        // fromCombined().
        QTest::addColumn<int>("combined");
        QTest::newRow("alt shift space") << "Alt+Shift+Space" << altShiftSpace.toCombined();
        QTest::newRow("ctrl alt space") << "Ctrl+Alt+Space" << ctrlAltSpace.toCombined();
        // The modifier Qt calls Meta is written Super, in both directions.
        QTest::newRow("super f5") << "Super+F5" << QKeyCombination(Qt::MetaModifier, Qt::Key_F5).toCombined();
        // Shift leaves the digit as it is in the text; it doesn't become the character that Shift
        // would type.
        QTest::newRow("ctrl shift digit") << "Ctrl+Shift+1" << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_1).toCombined();
    }
    void textAndParsingRoundTrip() {
        QFETCH(QString, text);
        QFETCH(int, combined);
        QCOMPARE(HotkeyRegistry::text(QKeyCombination::fromCombined(combined)), text);
        QCOMPARE(HotkeyRegistry::parse(text).toCombined(), combined);
    }

    void recorderTakesTheNextCombination() {
        handleAll(*registry);
        registry->start();
        HotkeyRecorder recorder(*registry);
        recorder.setName("toggleListen");
        QCOMPARE(recorder.shortcutText(), QStringLiteral("Alt+Shift+Space"));
        QVERIFY(recorder.isDefault());

        recorder.startRecording();
        QVERIFY(recorder.isRecording());
        QVERIFY(grabber.grabs.empty());  // the keys go to the window while recording
        // A modifier alone is accepted as handled but completes nothing, so recording waits for
        // the key that goes with it.
        QVERIFY(recorder.keyPressed(Qt::Key_Control, Qt::ControlModifier));
        QVERIFY(recorder.isRecording());
        // Shift with a letter is ordinary typing, and a global grab would take that capital from
        // every program. The recorder says what is missing and keeps listening.
        recorder.keyPressed(Qt::Key_K, Qt::ShiftModifier);
        QCOMPARE(recorder.error(), QStringLiteral("Use Ctrl, Alt or Super with that key"));
        QVERIFY(recorder.isRecording());
        QSignalSpy text(&recorder, &HotkeyRecorder::shortcutTextChanged);
        // The keypad flag is dropped before the combination is kept: Ctrl+Alt+Keypad with K is
        // recorded as Ctrl+Alt+K.
        recorder.keyPressed(Qt::Key_K, int(Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.error(), QString());
        QCOMPARE(recorder.shortcutText(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(text.count(), 1);
        // Still four, because the new combination takes the place of Alt+Shift+Space; the other
        // three return when recording ends.
        QCOMPARE(grabber.grabs.size(), std::size_t(4));
        QVERIFY(grabber.press(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K)));
        QCOMPARE(log, QStringList{"toggleListen down"});

        // Escape cancels, a taken combination is refused with the reason, Backspace clears.
        recorder.startRecording();
        // Without modifiers, Escape and Backspace are commands to the recorder, not keys to
        // record.
        recorder.keyPressed(Qt::Key_Escape, 0);
        QVERIFY(!recorder.isRecording());
        QCOMPARE(recorder.shortcutText(), QStringLiteral("Ctrl+Alt+K"));
        recorder.startRecording();
        recorder.keyPressed(Qt::Key_Space, int(Qt::AltModifier));
        QCOMPARE(recorder.error(), QStringLiteral("Alt+Space is already used by another Susso hotkey"));
        recorder.startRecording();
        recorder.keyPressed(Qt::Key_Backspace, 0);
        QCOMPARE(recorder.shortcutText(), QString());
        recorder.resetToDefault();
        // Here the previous shortcut was empty, so the default comes from the registry's own table
        // and not from an earlier value.
        QCOMPARE(recorder.shortcutText(), QStringLiteral("Alt+Shift+Space"));
        QVERIFY(recorder.isDefault());
    }
};

// No window or display is needed: the grabber is a fake, and the recorder is handed its keys by
// direct calls.
QTEST_GUILESS_MAIN(HotkeyRegistryTest)
#include "test_hotkey_registry.moc"
