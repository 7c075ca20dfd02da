// The transcript panel with its real window and view, driven by a stand-in session: what it
// shows in each state, its buttons and keys, and its geometry rules.
#include "core/Clock.h"
#include "core/Settings.h"
#include "history/HistoryEntry.h"
#include "ui/panel/PanelModel.h"
#include "ui/panel/TranscriptPanelController.h"
#include "listening/MicrophoneListeningSession.h"
#include "support/listening/ListeningStandIns.h"
#include "text/TextCleaner.h"
#include "text/WordPipeline.h"
#include "engines/SpeechScreen.h"
#include "support/listening/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/core/FakeClock.h"
#include "support/engines/EngineGraph.h"
#include "support/listening/StandInSession.h"
#include "support/platform/FakeDesktop.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// File-wide because Qt's message handler is a plain function that cannot carry the test object
// with it. init() empties the list and cleanup() expects it to be still empty, so a warning raised
// during a test fails that test.
QStringList qmlWarnings;

// Keeps what is above info level and either mentions a qrc:/ path or was logged in the category
// named exactly "qml". The context's category may be null, so an empty string takes its place
// before the comparison.
void recordQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (message.contains(QLatin1String("qrc:/")) || QLatin1String(context.category ? context.category : "") == "qml"))
        qmlWarnings << message;
    // An installed handler replaces Qt's own output, so each message is printed here whether it
    // was recorded or not.
    fprintf(stderr, "%s\n", qPrintable(message));
}

// A panel with everything it is wired to. The controller is declared last so that it is destroyed
// first, while the session, model, clipboard and call list it refers to still exist.
struct Panel {
    FakeDesktop fakes;
    StandInSession session;
    PanelModel model;
    // One word per signal, in the order received. Tests compare the whole list, so a second or an
    // unwanted signal fails as clearly as a missing one.
    QStringList calls;
    // The bot's frame. Empty means there is no bot to open beside.
    std::optional<QRect> anchor;
    std::unique_ptr<TranscriptPanelController> controller;

    explicit Panel(bool compact = false) : model(compact) {
        controller = std::make_unique<TranscriptPanelController>(&session, model, *fakes.desktop.clipboard,
                                                                 fakes.desktop.windowStates.get());
        using Controller = TranscriptPanelController;
        // These lambdas hold this and write to calls. The connections end with their sender, the
        // controller, which goes before calls does.
        QObject::connect(controller.get(), &Controller::listenRequested, [this] { calls << "listen"; });
        QObject::connect(controller.get(), &Controller::historyRequested, [this] { calls << "history"; });
        QObject::connect(controller.get(), &Controller::settingsRequested, [this] { calls << "settings"; });
        QObject::connect(controller.get(), &Controller::typingHelpRequested, [this] { calls << "accessibility"; });
        QObject::connect(controller.get(), &Controller::copied, [this] { calls << "copied"; });
        controller->setListenShortcut(QStringLiteral("Alt+Shift+Space"));
    }

    // The anchor is handed over before the show, because showing a hidden panel is what places the
    // window.
    void show(bool takeFocus) {
        controller->setAnchorFrame(anchor);
        controller->show(takeFocus);
    }

    QQuickWindow* window() const { return controller->window(); }
    // Searches the loaded view afresh on each call, at any depth, by objectName. Null when the
    // window is not a QQuickView, its root has not loaded or nothing bears the name.
    QQuickItem* item(const QString& name) const {
        auto* view = qobject_cast<QQuickView*>(controller->window());
        if (!view || !view->rootObject()) return nullptr;
        return view->rootObject()->findChild<QQuickItem*>(name);
    }
    // A missing item yields a marker such as "<no hint>", so a failed comparison names what was
    // not found and an absent item cannot pass for one with empty text.
    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    // Counts hidden ancestors too: an item inside a hidden row answers false even if its own
    // visible flag is set. A name that is not found also answers false.
    bool shows(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    bool enabled(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isEnabled();
    }
    // Answers whether the button was there to click.
    bool click(const QString& name) const {
        QQuickItem* found = item(name);
        if (!found || !found->isVisible()) return false;
        // The centre of the item in scene coordinates, which are the window's own, so the click
        // travels through the window like a real one instead of calling the item's handler.
        // Whether the item is enabled is not checked here.
        const QPoint at = found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint();
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
        return true;
    }
};

// Its corner need not be 0,0 where the desktop reserves space along an edge, so positions are
// worked out from x() and y().
QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class TranscriptPanelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempHome> home;
    std::shared_ptr<FakeClock> clock;

private slots:
    void initTestCase() { qInstallMessageHandler(recordQmlWarnings); }

    // Runs before each test and each data row. The new home is what lets a geometry row start with
    // no saved size, and the clock must be in place before a Panel is built.
    void init() {
        home = std::make_unique<TempHome>();
        clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        qmlWarnings.clear();
    }

    void cleanup() {
        // The clock is taken out first because a failing QCOMPARE returns at once, which would
        // leave this test's clock installed.
        Clock::install(nullptr);
        QCOMPARE(qmlWarnings, QStringList());
    }

    void theViewFollowsTheSession() {
        Panel p;
        p.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(p.window()));
        QCOMPARE(p.text("statusText"), QString("Ready"));
        QVERIFY(p.shows("hint"));
        QCOMPARE(p.text("hint"), QString("Tap the bot or press Alt+Shift+Space, then speak."));
        QCOMPARE(p.text("listenButton"), QString("Listen"));
        QVERIFY(!p.enabled("copyButton"));
        QVERIFY(!p.shows("elapsed"));
        QVERIFY(!p.shows("engineLabel"));

        // The elapsed time is measured on the fake clock: a start 75 seconds back reads 1:15, and
        // moving the wall clock on by 10 makes it 85 seconds, or 1:25.
        p.session.setSessionStart(clock->wallNow().addSecs(-75));
        p.session.setState("recording");
        p.session.setTexts("the first words");
        p.session.setEngine("Whisper small.en");
        p.session.setChunkError("Part 2 failed: The server said no.");
        QCOMPARE(p.text("statusText"), QString("Listening"));
        QCOMPARE(p.text("elapsed"), QString("1:15"));
        QVERIFY(p.shows("elapsed"));
        QCOMPARE(p.text("listenButton"), QString("Stop"));
        QVERIFY(p.text("transcriptText").contains("the first words"));
        QVERIFY(!p.shows("hint"));
        QCOMPARE(p.text("engineLabel"), QString("Whisper small.en"));
        QVERIFY(p.shows("chunkErrorRow"));
        QCOMPARE(p.text("chunkErrorText"), QString("Part 2 failed: The server said no."));
        clock->setWall(clock->wallNow().addSecs(10));
        QTRY_COMPARE(p.text("elapsed"), QString("1:25"));  // refreshed every second

        QVERIFY(p.click("chunkErrorDismiss"));
        // Dismissing clears the error in the session itself, so the row is not merely hidden by
        // the view.
        QCOMPARE(p.session.lastChunkErrorText(), QString());
        QVERIFY(!p.shows("chunkErrorRow"));
        QVERIFY(p.click("listenButton"));
        QCOMPARE(p.calls, QStringList{"listen"});

        p.session.setState("transcribing");
        QCOMPARE(p.text("statusText"), QString("Writing it down"));
        QVERIFY(!p.enabled("listenButton"));

        // The texts go in before the state changes. The same idle state that read Ready with no
        // words now reads Done.
        p.session.setTexts("the first words and the rest", "the first words and the rest");
        p.session.setState("idle");
        QCOMPARE(p.text("statusText"), QString("Done"));
        QVERIFY(p.enabled("copyButton"));
        QVERIFY(p.text("transcriptText").contains("and the rest"));

        p.session.setState("error", "The microphone could not start.");
        QCOMPARE(p.text("statusText"), QString("The microphone could not start."));

        // Collapsed: the newest words on one line, else the hint.
        p.controller->toggleCompact();
        QVERIFY(p.shows("latestLine"));
        QVERIFY(!p.shows("transcriptScroller"));
        QVERIFY(!p.shows("historyButton"));
        QCOMPARE(p.text("latestLine"), QString("the first words and the rest"));
        p.session.setTexts("");
        QCOMPARE(p.text("latestLine"), QString("Tap the bot or press Alt+Shift+Space, then speak."));
    }

    // The one listening session itself, over a fed microphone and a scripted engine.
    void theRealSessionDrivesThePanel() {
        FakeDesktop fakes;
        FakeMicrophone* mic = fakes.microphone;
        EngineGraph engines;
        ScriptedEngine engine;
        QTemporaryDir chunks;
        StandInListeningEngines listening(engines.selection);
        listening.chunks = [&engine] { return static_cast<TranscriptionEngine*>(&engine); };
        // Large enough that the one engine call expected below comes from stopping, not from a
        // part cut off along the way.
        listening.interval = 3600.0;
        StandInMicrophone microphone;
        TextCleaner tidy(engines.keys);
        WordPipeline words(tidy);
        const SpeechScreen everything(SpeechScreen::Mode::everything);
        // The session works on the objects declared above it, and the panel on the session, so
        // this order of locals also gives a correct order of destruction.
        MicrophoneListeningSession session(fakes.desktop, listening, microphone, everything, words, chunks.path());
        PanelModel model(false);
        TranscriptPanelController panel(&session, model, *fakes.desktop.clipboard, fakes.desktop.windowStates.get());
        panel.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(panel.window()));
        auto* view = qobject_cast<QQuickView*>(panel.window());
        auto text = [view](const char* name) {
            QQuickItem* item = view->rootObject()->findChild<QQuickItem*>(name);
            return item ? item->property("text").toString() : QString();
        };
        QCOMPARE(text("statusText"), QString("Ready"));

        session.toggle();
        QTRY_COMPARE(text("statusText"), QString("Listening"));
        QCOMPARE(text("listenButton"), QString("Stop"));
        // The samples are constant and non-zero. What they sound like does not matter, since the
        // words come from the scripted answer.
        mic->feed(std::vector<std::int16_t>(8000, 1200));
        session.toggle();
        // The call has to arrive before it can be answered: answer(0) below refers to the first
        // entry in this list. Until then the session stays in its writing state.
        QTRY_COMPARE(engine.calls.size(), 1);
        QCOMPARE(text("statusText"), QString("Writing it down"));
        engine.answer(0, QStringLiteral("hello from the microphone"));
        QTRY_COMPARE(text("statusText"), QString("Done"));
        QVERIFY(text("transcriptText").contains("hello from the microphone"));
        QCOMPARE(text("engineLabel"), QString("Whisper small.en"));
    }

    void theTranscriptIsShownAsTextNotMarkup() {
        Panel p;
        p.show(false);
        p.session.setState("recording");
        // The first and third texts are shown joined by a space, the third being words that may
        // still change.
        p.session.setTexts("a <b>bold</b> & plain claim", {}, "still settling");
        QQuickItem* text = p.item("transcriptText");
        QVERIFY(text);
        QString plain;
        // getText returns the characters as displayed. Had the view read the words as markup, the
        // <b> tags would be gone from the result and the comparison would fail.
        QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                                  Q_ARG(int, text->property("length").toInt()));
        QCOMPARE(plain, QString("a <b>bold</b> & plain claim still settling"));
    }

    void noticesOfferTheirActionAndGoAway_data() {
        QTest::addColumn<int>("action");  // -1: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("call");
        QTest::newRow("typing") << int(PanelNotice::Action::showTypingHelp) << "How to let Susso type" << "accessibility";
        QTest::newRow("settings") << int(PanelNotice::Action::openSettings) << "Settings" << "settings";
        QTest::newRow("no action") << -1 << "" << "";
    }
    void noticesOfferTheirActionAndGoAway() {
        QFETCH(int, action);
        QFETCH(QString, title);
        QFETCH(QString, call);
        Panel p;
        p.show(false);
        QVERIFY(!p.shows("noticeRow"));
        std::optional<PanelNotice::Action> kind;
        if (action >= 0) kind = PanelNotice::Action(action);
        p.model.setNotice(PanelNotice{"Typing needs Accessibility here.", kind});
        QVERIFY(p.shows("noticeRow"));
        QCOMPARE(p.text("noticeText"), QString("Typing needs Accessibility here."));
        // The action button is there exactly when the notice carries an action; the row with an
        // empty title checks that it stays away.
        QCOMPARE(p.shows("noticeAction"), !title.isEmpty());
        if (!title.isEmpty()) {
            QCOMPARE(p.text("noticeAction"), title);
            QVERIFY(p.click("noticeAction"));
            QCOMPARE(p.calls, QStringList{call});
        }
        // click() fails on a hidden button, so this also shows that using the action leaves the
        // notice up until it is dismissed.
        QVERIFY(p.click("noticeDismiss"));
        QVERIFY(!p.model.notice());
        QVERIFY(!p.shows("noticeRow"));

        // Hiding the panel clears a notice too.
        p.model.setNotice(PanelNotice{"Again.", kind});
        p.controller->hide();
        QVERIFY(!p.model.notice());
    }

    void copyPutsTheTrimmedTranscriptOnTheClipboard() {
        Panel p;
        auto& clipboard = *p.fakes.clipboard;
        p.show(false);
        p.session.setTexts("  \n ", " \t");
        QVERIFY(!p.enabled("copyButton"));
        // Called directly because the disabled button would not let a click through; the
        // controller has to refuse blank text by itself.
        p.controller->copy();  // nothing to copy: nothing happens
        QCOMPARE(clipboard.changes, 0);
        QVERIFY(p.calls.isEmpty());

        // With the first text empty, the copy comes from the second, stripped of white space at
        // both ends.
        p.session.setTexts("", "\n  what was said \n");
        QVERIFY(p.click("copyButton"));
        QCOMPARE(clipboard.string(), std::optional<QString>("what was said"));
        QCOMPARE(p.calls, QStringList{"copied"});
        QCOMPARE(p.text("copyButton"), QString("Copied"));
        // The label goes back by itself after a while, hence the polling.
        QTRY_COMPARE(p.text("copyButton"), QString("Copy"));
    }

    void buttonsAndKeysReachTheirActions() {
        Panel p;
        p.show(true);
        // Key events need an active window, which is why this test shows the panel with focus and
        // waits for it.
        QVERIFY(QTest::qWaitForWindowActive(p.window()));
        QVERIFY(p.click("historyButton"));
        QCOMPARE(p.calls, QStringList{"history"});

        // The shortcut must match exactly: with Shift added it does nothing.
        QTest::keyClick(p.window(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!p.model.compact());
        QTest::keyClick(p.window(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(p.model.compact());
        QVERIFY(p.click("collapseButton"));
        QVERIFY(!p.model.compact());
        // The collapse button's help names the shortcut in force.
        QObject* help = p.item("collapseButton")->findChild<QObject*>("help");
        QVERIFY(help);
        QCOMPARE(help->property("text").toString(), QString("Collapse to a bar (Ctrl+M)"));
        // The help object was fetched once and is read again after each toggle, so its text has to
        // follow the state. The second toggle opens the panel again for the key checks below.
        p.controller->toggleCompact();
        QCOMPARE(help->property("text").toString(), QString("Open it up (Ctrl+M)"));
        p.controller->toggleCompact();

        QTest::keyClick(p.window(), Qt::Key_Return);
        QCOMPARE(p.calls, (QStringList{"history", "listen"}));
        p.session.setState("transcribing");
        QTest::keyClick(p.window(), Qt::Key_Return);  // Listen is disabled while transcribing
        QCOMPARE(p.calls, (QStringList{"history", "listen"}));

        QTest::keyClick(p.window(), Qt::Key_Escape);
        QVERIFY(!p.controller->isVisible());
        p.controller->toggle();
        QVERIFY(p.controller->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(p.window()));
        QVERIFY(p.click("closeButton"));
        QVERIFY(!p.controller->isVisible());
    }

    // Where the panel opens, and at what size, as remembered settings and the bot decide.
    void geometry_data() {
        QTest::addColumn<QSize>("saved");  // invalid: nothing saved
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("bot");  // "", "top", "bottom"
        QTest::addColumn<QSize>("size");
        QTest::newRow("first show, no bot") << QSize() << false << "" << QSize(380, 236);
        QTest::newRow("below the bot") << QSize() << false << "top" << QSize(380, 236);
        QTest::newRow("above the bot near the bottom") << QSize() << false << "bottom" << QSize(380, 236);
        QTest::newRow("saved size accepted") << QSize(420, 300) << false << "" << QSize(420, 300);
        // Width and height are capped separately, 1000 to 640 and 900 to 560.
        QTest::newRow("saved size capped") << QSize(1000, 900) << false << "" << QSize(640, 560);
        // A width of 250 is too small, and the whole saved size is dropped with it: the height of
        // 400 is not kept either.
        QTest::newRow("saved size too small") << QSize(250, 400) << false << "" << QSize(380, 236);
        // The bar keeps the saved width of 420 and has a fixed height of 92.
        QTest::newRow("collapsed at launch") << QSize(420, 300) << true << "" << QSize(420, 92);
        QTest::newRow("collapsed beside the bot") << QSize() << true << "top" << QSize(380, 92);
    }
    void geometry() {
        QFETCH(QSize, saved);
        QFETCH(bool, compact);
        QFETCH(QString, bot);
        QFETCH(QSize, size);
        if (saved.isValid()) {
            Settings::setValue("panelWidth", double(saved.width()));
            Settings::setValue("panelHeight", double(saved.height()));
        }
        Panel p(compact);
        const QRect v = available();
        // Only 100 pixels lie above this bot, too few for a panel 236 high, so it opens below. The
        // other bot ends at the bottom of the screen area and leaves room only above.
        if (bot == "top") p.anchor = QRect(v.x() + 400, v.y() + 100, 200, 200);
        if (bot == "bottom") p.anchor = QRect(v.x() + 400, v.bottom() - 200, 200, 200);
        p.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(p.window()));

        // Placed with the expanded height; collapsing then keeps the top edge.
        const int expandedHeight = compact ? (saved.isValid() ? std::min(saved.height(), 560) : 236) : size.height();
        // QRect::center() rounds down for an even width: a bot 200 wide at x 400 gives 499, so 1
        // is added to reach the true middle, 500. A panel 380 wide then starts at 310.
        QPoint at;
        // Without a bot the panel sits 24 from the right edge and 80 from the bottom. For the row
        // collapsed at launch the top is 80 + 300 above the bottom, not 80 + 92, so expanding it
        // later ends at the usual place.
        if (bot.isEmpty())
            at = QPoint(v.x() + v.width() - 24 - size.width(), v.y() + v.height() - 80 - expandedHeight);
        else if (bot == "top")
            at = QPoint(p.anchor->center().x() + 1 - size.width() / 2, p.anchor->y() + p.anchor->height() + 8);
        else
            at = QPoint(p.anchor->center().x() + 1 - size.width() / 2, p.anchor->y() - 8 - expandedHeight);
        // Polled, because the window system may apply a move or resize some time after the
        // request.
        QTRY_COMPARE(p.window()->geometry(), QRect(at, size));
    }

    void collapsingKeepsTheTopEdgeAndExpandingRestoresTheSize() {
        Panel p;
        p.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(p.window()));
        const QRect open = p.window()->geometry();
        p.controller->toggleCompact();
        QCOMPARE(Settings::optionalBool("panelCompact"), std::optional<bool>(true));
        QTRY_COMPARE(p.window()->geometry(), QRect(open.topLeft(), QSize(open.width(), 92)));
        p.controller->toggleCompact();
        QCOMPARE(Settings::optionalBool("panelCompact"), std::optional<bool>(false));
        QTRY_COMPARE(p.window()->geometry(), open);
    }

    void userResizesAreRememberedExceptWhileCollapsed() {
        Panel p;
        p.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(p.window()));
        // By the corner grip.
        p.controller->resizeTo(450, 300);
        // Ending the grip's drag stores the size at once, so the values are compared without
        // waiting.
        p.controller->endResize();
        QCOMPARE(Settings::doubleValue("panelWidth", 0), 450.0);
        QCOMPARE(Settings::doubleValue("panelHeight", 0), 300.0);
        // By the window manager: kept once the size has settled.
        p.window()->resize(470, 320);
        QTRY_COMPARE(Settings::doubleValue("panelWidth", 0), 470.0);
        QCOMPARE(Settings::doubleValue("panelHeight", 0), 320.0);

        // While collapsed, neither the grip nor the window manager may overwrite the remembered
        // size, or expanding would bring back the height of the bar.
        p.controller->toggleCompact();
        p.controller->resizeTo(500, 120);
        p.controller->endResize();
        p.window()->resize(520, 100);
        // Nothing is expected to change, so there is no condition to poll for. The wait gives a
        // delayed save time to happen before the old values are checked.
        QTest::qWait(500);
        QCOMPARE(Settings::doubleValue("panelWidth", 0), 470.0);
        QCOMPARE(Settings::doubleValue("panelHeight", 0), 320.0);
        // Expanding restores the remembered height.
        p.controller->toggleCompact();
        QTRY_COMPARE(p.window()->height(), 320);
    }

    void showingAVisiblePanelDoesNotMoveIt() {
        Panel p;
        p.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(p.window()));
        const QPoint placed = p.window()->position();
        // Stands for the user dragging the panel away from where it was placed.
        p.window()->setPosition(placed - QPoint(100, 100));
        QTRY_COMPARE(p.window()->position(), placed - QPoint(100, 100));
        p.show(true);
        QTest::qWait(50);
        QCOMPARE(p.window()->position(), placed - QPoint(100, 100));
        // Hiding ends the stay at the dragged position: the next show places the panel afresh,
        // where it first opened.
        p.controller->hide();
        p.show(false);
        QTRY_COMPARE(p.window()->position(), placed);
    }
};

// The tests open real windows and ask for the primary screen, so they need a GUI application and
// not just a core one.
QTEST_MAIN(TranscriptPanelTest)
#include "test_transcript_panel.moc"
