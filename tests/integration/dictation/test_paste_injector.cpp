// Text at the cursor over the fake clipboard and keyboard, with time under the test's control:
// the waits around Ctrl+V, the user's clipboard surviving bursts and other writers, typing,
// the mode setting and the terminal chords.
#include "core/Settings.h"
#include "dictation/PasteInjector.h"
#include "support/TempHome.h"
#include "support/core/FakeClock.h"
#include "support/platform/FakeDesktop.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Whether keystrokes may be sent, as a test sets it; each asking again is counted.
struct TypingStub : TypingGate {
    // A test sets this before inject(). isTrusted() and askAgain() both answer with it, so asking
    // again does not grant trust by itself.
    bool trusted = true;
    // Goes up once for each askAgain(), so a test can tell a refusal that asked the user from one
    // that stayed silent.
    int prompts = 0;
    // Does nothing, so the answer can't change under a test: trust moves only when the test writes
    // the field above.
    void refresh() override {}
    bool isTrusted() const override { return trusted; }
    bool askAgain() override {
        ++prompts;
        return trusted;
    }
    QString untrustedReason() const override { return {}; }
};

// Three formats, so that a restore which brings back only the text fails the comparison. The image
// bytes contain a zero, hence the explicit length of 11: without it QByteArray would stop at the
// zero and keep 8 bytes. Plain text has to stay first, because another test takes formats.first()
// as its text-only clipboard.
const platform::ClipboardContents richClipboard{{{QStringLiteral("text/plain"), QByteArray("the user's words")},
                                                 {QStringLiteral("text/html"), QByteArray("<b>the user's</b> words")},
                                                 {QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11)}}};

// One call of inject() at a moment after the start.
struct Shot {
    // Counted from the start of the test, not from the previous shot. Shots must be listed in time
    // order, since the loops that play them only move the clock forward.
    int atMs;
    QString text;
};

}  // namespace

// Lets a QList<Shot> be a column of test data. The macro specialises a Qt template, so it has to
// stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(QList<Shot>)

class PasteInjectorTest : public QObject {
    Q_OBJECT
    TempHome home;

private slots:
    // Qt Test calls this before each test function and again before each data row. The tests write
    // these two settings and don't remove them, so without this a row would inherit the mode or
    // rules of the one before.
    void init() {
        Settings::remove(QString::fromLatin1(PasteInjector::modeKey));
        Settings::remove(QString::fromLatin1(AppRules::settingsKey));
    }

    // Each row's values are matched to these columns by position, so a new column needs a value at
    // the same place in every row.
    void injects_data() {
        QTest::addColumn<QList<Shot>>("shots");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("modeSetting");   // "" leaves the setting absent
        QTest::addColumn<QString>("windowClass");   // the focused window's
        QTest::addColumn<bool>("userClipboardEmpty");
        QTest::addColumn<int>("otherWriteAtMs");    // another program copies then; -1: never
        QTest::addColumn<QList<bool>>("accepted");
        QTest::addColumn<QStringList>("events");    // keystrokes, in order
        QTest::addColumn<QStringList>("pasted");    // what the target read at each paste
        QTest::addColumn<QString>("clipboardAfter"); // "user", "other" or "empty"
        QTest::addColumn<int>("prompts");

        // Shared by the rows that vary the surroundings rather than the text or its timing.
        const QList<Shot> one{{0, "hello there"}};
        QTest::newRow("a paste puts the user's clipboard back")
            << one << true << "" << "" << false << -1 << QList<bool>{true} << QStringList{"Ctrl+V"}
            << QStringList{"hello there"} << "user" << 0;
        // inject() answers false although typing is trusted, and the prompt count stays 0: empty
        // text is turned down without bothering the user.
        QTest::newRow("empty text does nothing")
            << QList<Shot>{{0, ""}} << true << "" << "" << false << -1 << QList<bool>{false} << QStringList{}
            << QStringList{} << "user" << 0;
        // The refusal comes before the clipboard is used for a paste: no keystroke, nothing read
        // by a target, the user's contents in place and exactly one prompt.
        QTest::newRow("without trust nothing is sent and the prompt is asked for")
            << one << false << "" << "" << false << -1 << QList<bool>{false} << QStringList{} << QStringList{}
            << "user" << 1;
        // The first Ctrl+V would go out at 35 ms, but the second call comes at 20 ms and takes its
        // place. Both calls still answer true, so an accepted text is not a promise that it will
        // be pasted.
        QTest::newRow("two pastes inside 35 ms: only the second is pasted")
            << QList<Shot>{{0, "first"}, {20, "second"}} << true << "" << "" << false << -1
            << QList<bool>{true, true} << QStringList{"Ctrl+V"} << QStringList{"second"} << "user" << 0;
        // The first Ctrl+V goes out at 35 ms and its restore is due at 285 ms. At 100 ms the
        // clipboard therefore still holds "first": saving it again then would give that back at
        // the end instead of the user's contents.
        QTest::newRow("a second paste before the first restore keeps the user's clipboard")
            << QList<Shot>{{0, "first"}, {100, "second"}} << true << "" << "" << false << -1
            << QList<bool>{true, true} << QStringList{"Ctrl+V", "Ctrl+V"} << QStringList{"first", "second"} << "user"
            << 0;
        // The other program writes at 150 ms, between Ctrl+V at 35 ms and the restore due at 285
        // ms. Restoring anyway would destroy the newer copy.
        QTest::newRow("a copy by someone else during the 250 ms stays")
            << one << true << "" << "" << false << 150 << QList<bool>{true} << QStringList{"Ctrl+V"}
            << QStringList{"hello there"} << "other" << 0;
        QTest::newRow("an empty clipboard is empty again")
            << one << true << "" << "" << true << -1 << QList<bool>{true} << QStringList{"Ctrl+V"}
            << QStringList{"hello there"} << "empty" << 0;
        // The text is 10 UTF-16 code units: the accented letter takes two, the first emoji two and
        // the emoji with a skin tone four, plus two spaces. One expected event holds the whole
        // string, so a lost or split unit shows up.
        QTest::newRow("typing sends several code units as they stand and leaves the clipboard")
            << QList<Shot>{{0, QStringLiteral("e\u0301 😀 👍🏽")}} << true << "type" << "" << false << -1
            << QList<bool>{true} << QStringList{QStringLiteral("type:e\u0301 😀 👍🏽")} << QStringList{} << "user" << 0;
        // The capital letter is the point: the value is compared with case, and one that doesn't
        // match falls back to pasting.
        QTest::newRow("a setting that is not exactly \"type\" pastes")
            << one << true << "Type" << "" << false << -1 << QList<bool>{true} << QStringList{"Ctrl+V"}
            << QStringList{"hello there"} << "user" << 0;
        // No rules are stored here, so the chord comes from the terminal rules that apply by
        // default.
        QTest::newRow("a terminal gets Ctrl+Shift+V")
            << one << true << "" << "kitty" << false << -1 << QList<bool>{true} << QStringList{"Ctrl+Shift+V"}
            << QStringList{"hello there"} << "user" << 0;
        // The mode setting is absent, which elsewhere means a paste, so typing here comes from the
        // rule for the focused program.
        QTest::newRow("a terminal without a clipboard paste is typed into")
            << one << true << "" << "xterm" << false << -1 << QList<bool>{true} << QStringList{"type:hello there"}
            << QStringList{} << "user" << 0;
    }

    // Plays a row's shots and the other program's copy in time order on the fake clock, lets
    // everything still pending run out, then compares what was accepted, sent and read, and what
    // the clipboard ends up holding.
    void injects() {
        QFETCH(QList<Shot>, shots);
        QFETCH(bool, trusted);
        QFETCH(QString, modeSetting);
        QFETCH(QString, windowClass);
        QFETCH(bool, userClipboardEmpty);
        QFETCH(int, otherWriteAtMs);

        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        input.focusedClass = windowClass;
        // An empty column must leave the key absent rather than store an empty string, so that
        // these rows test the default.
        if (!modeSetting.isEmpty()) Settings::setValue(QString::fromLatin1(PasteInjector::modeKey), modeSetting);
        const platform::ClipboardContents user = userClipboardEmpty ? platform::ClipboardContents{} : richClipboard;
        clipboard.contents = user;
        QStringList pasted;
        // Reads the clipboard at the moment of the paste, as a target program would. A chord sent
        // before the words were written would record the user's own text here.
        input.onPaste = [&] { pasted << clipboard.string().value_or(QString()); };
        TypingStub typing;
        typing.trusted = trusted;
        int& prompts = typing.prompts;
        // Made after the fakes and the gate it works with, so it is destroyed before them.
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);

        QList<bool> accepted;
        int at = 0;
        // Turns a moment since the start into the step the clock needs. For shots at 0 and 100 ms
        // it runs nothing, then 100 ms, and the closing call runs on to 1100 ms. A moment already
        // passed does nothing, so time can't go backwards.
        auto runUntil = [&](int ms) {
            if (ms > at) clock->run(std::chrono::milliseconds(ms - at));
            at = std::max(at, ms);
        };
        for (const Shot& shot : shots) {
            // A copy due at or before this shot has to happen first. Setting the moment to -1
            // marks it as done, so that it isn't made a second time after the loop.
            if (otherWriteAtMs >= 0 && otherWriteAtMs <= shot.atMs) {
                runUntil(otherWriteAtMs);
                clipboard.otherProgramWrites(QStringLiteral("copied meanwhile"));
                otherWriteAtMs = -1;
            }
            runUntil(shot.atMs);
            accepted << injector.inject(shot.text);
        }
        // Handles a copy later than the last shot: with one shot at 0 and a copy at 150 ms, the
        // loop passes it over and it is made here.
        if (otherWriteAtMs >= 0) {
            runUntil(otherWriteAtMs);
            clipboard.otherProgramWrites(QStringLiteral("copied meanwhile"));
        }
        // The waits come to 35 + 250 = 285 ms after a shot, so 1000 ms leaves room for the last
        // restore.
        runUntil(at + 1000);

        QTEST(accepted, "accepted");
        QTEST(input.events, "events");
        QTEST(pasted, "pasted");
        QTEST(prompts, "prompts");
        QFETCH(QString, clipboardAfter);
        // Compares every format, not just the text, so a restore that drops the HTML or the image
        // fails.
        if (clipboardAfter == u"user") QCOMPARE(clipboard.contents, user);
        if (clipboardAfter == u"empty") QVERIFY(clipboard.contents.isEmpty());
        if (clipboardAfter == u"other") QCOMPARE(clipboard.string(), std::optional<QString>("copied meanwhile"));
        // Holds for every row, including those that were refused, typed or overtaken by another
        // program's copy: no saved clipboard may be left waiting to be written later.
        QVERIFY(!injector.hasPendingRestore());
        Clock::install(nullptr);
    }

    // Where the clipboard can't be borrowed and given back whole, the words are typed and the
    // user's clipboard is left as it was.
    void typesWhereTheClipboardCannotBeBorrowed_data() {
        QTest::addColumn<bool>("refusesWrites");
        QTest::addColumn<bool>("restoresOnlyText");
        QTest::addColumn<bool>("pasteRoute");
        QTest::addColumn<bool>("plainUserClipboard");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("the desktop drops the write") << true << false << true << false << QStringList{"type:hello there"};
        // The user's clipboard also holds HTML and an image, which a text-only restore would lose,
        // so borrowing it is avoided from the start.
        QTest::newRow("formats that could not be put back") << false << true << true << false << QStringList{"type:hello there"};
        // The counterpart of the row above: the same limited desktop, but with nothing to lose the
        // paste goes ahead.
        QTest::newRow("plain text can be put back") << false << true << true << true << QStringList{"Ctrl+V"};
        QTest::newRow("no paste route") << false << false << false << false << QStringList{"type:hello there"};
    }
    void typesWhereTheClipboardCannotBeBorrowed() {
        QFETCH(bool, refusesWrites);
        QFETCH(bool, restoresOnlyText);
        QFETCH(bool, pasteRoute);
        QFETCH(bool, plainUserClipboard);
        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        clipboard.refusesWrites = refusesWrites;
        clipboard.restoresOnlyText = restoresOnlyText;
        input.pasteRoute = pasteRoute;
        // The first format of the rich clipboard is its plain text, which makes a clipboard that a
        // text-only restore can bring back whole.
        const platform::ClipboardContents user =
            plainUserClipboard ? platform::ClipboardContents{{richClipboard.formats.first()}} : richClipboard;
        clipboard.contents = user;
        TypingStub typing;
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);
        int finished = 0;
        connect(&injector, &PasteInjector::finished, this, [&] { ++finished; });

        QVERIFY(injector.inject(QStringLiteral("hello there")));
        clock->run(1000ms);
        QTEST(input.events, "events");
        QCOMPARE(clipboard.contents, user);
        // The signal comes once whichever way the words went in, typed or pasted, so a listener
        // need not know the route.
        QCOMPARE(finished, 1);
        QVERIFY(!injector.hasPendingRestore());
        Clock::install(nullptr);
    }

    // A clipboard that answers each call 20 ms late (a helper program, an owner elsewhere): a
    // newer paste that comes while an older one is in a clipboard step waits for that step, and
    // the user's clipboard comes back whatever the moment.
    void keepsTheUsersClipboardWhenTheClipboardIsSlow_data() {
        QTest::addColumn<QList<Shot>>("shots");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("pasted");
        QTest::addColumn<int>("finished");
        QTest::newRow("one paste") << QList<Shot>{{0, "hello there"}} << QStringList{"Ctrl+V"} << QStringList{"hello there"} << 1;
        // At 10 ms the first call is still waiting for its first answer, due at 20 ms. It is
        // overtaken before pasting, so there is one chord and one finished signal for two accepted
        // calls.
        QTest::newRow("a second paste while the first saves the clipboard")
            << QList<Shot>{{0, "first"}, {10, "second"}} << QStringList{"Ctrl+V"} << QStringList{"second"} << 1;
        // 30 ms falls in the second clipboard step, from 20 to 40 ms. The clipboard is about to
        // hold "first", which must not be mistaken for the user's contents.
        QTest::newRow("a second paste while the first writes its words")
            << QList<Shot>{{0, "first"}, {30, "second"}} << QStringList{"Ctrl+V"} << QStringList{"second"} << 1;
        // The first reads the change count from 366 ms and writes the user's clipboard back
        // from 386 ms to 406 ms: taken over before its restore, it ends without finishing; a
        // restore under way is finished, and the second saves the clipboard afresh.
        QTest::newRow("a second paste while the first looks for other writers")
            << QList<Shot>{{0, "first"}, {375, "second"}} << QStringList{"Ctrl+V", "Ctrl+V"} << QStringList{"first", "second"} << 1;
        QTest::newRow("a second paste while the first puts the clipboard back")
            << QList<Shot>{{0, "first"}, {395, "second"}} << QStringList{"Ctrl+V", "Ctrl+V"} << QStringList{"first", "second"} << 2;
    }
    void keepsTheUsersClipboardWhenTheClipboardIsSlow() {
        QFETCH(QList<Shot>, shots);
        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        clipboard.answersAfter = 20ms;
        clipboard.contents = richClipboard;
        QStringList pasted;
        input.onPaste = [&] { pasted << clipboard.string().value_or(QString()); };
        TypingStub typing;
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);
        int finished = 0;
        connect(&injector, &PasteInjector::finished, this, [&] { ++finished; });

        int at = 0;
        for (const Shot& shot : shots) {
            // Runs only the gap since the previous shot: for shots at 0 and 375 ms that is 0 and
            // then 375.
            clock->run(std::chrono::milliseconds(shot.atMs - at));
            at = shot.atMs;
            QVERIFY(injector.inject(shot.text));
        }
        // Longer than in the other tests, because each clipboard step adds its own 20 ms to the
        // waits.
        clock->run(2000ms);
        QTEST(input.events, "events");
        QTEST(pasted, "pasted");
        QTEST(finished, "finished");
        QCOMPARE(clipboard.contents, richClipboard);
        QVERIFY(!injector.hasPendingRestore());
        Clock::install(nullptr);
    }

    // The focused program's rule chooses the keys over the mode setting, and a dictation's words
    // get the space and Enter it asks for; a rewrite's (no ending) do not.
    void followsTheFocusedProgramsRule_data() {
        QTest::addColumn<QString>("rules");        // stored; "" leaves them absent
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("dictated");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("pasted");
        const QString chat = R"([{"apps": ["element", "slack"], "trailingSpace": true, "enter": true}])";
        // The rule says "slack" and the window "Slack", so names match without regard to case. The
        // space belongs to the pasted text, while Enter is a keystroke of its own.
        QTest::newRow("a chat program: the words, a space, then Enter")
            << chat << "Slack" << true << QStringList{"Ctrl+V", "Enter"} << QStringList{"hello there "};
        // The rule still decides how the words go in: the stored setting says type, yet they are
        // pasted. Only the space and Enter are left out.
        QTest::newRow("a rewrite in the chat program: the words alone")
            << chat << "slack" << false << QStringList{"Ctrl+V"} << QStringList{"hello there"};
        QTest::newRow("a program no rule names: as the setting says, nothing after")
            << chat << "firefox" << true << QStringList{"type:hello there"} << QStringList{};
        QTest::newRow("a typed rule types, then presses Enter")
            << R"([{"apps": ["irc"], "insert": "type", "enter": true}])" << "irc" << true
            << QStringList{"type:hello there", "Enter"} << QStringList{};
        QTest::newRow("Shift+Insert")
            << R"([{"apps": ["emacs"], "insert": "shift-insert"}])" << "emacs" << true << QStringList{"Shift+Insert"}
            << QStringList{"hello there"};
        // Without stored rules kitty gets Ctrl+Shift+V, as an earlier test shows, so plain Ctrl+V
        // proves that the stored rule won.
        QTest::newRow("the user's rules replace the terminal ones")
            << R"([{"apps": ["kitty"], "insert": "ctrl-v"}])" << "kitty" << true << QStringList{"Ctrl+V"}
            << QStringList{"hello there"};
        // The closing bracket of the list is missing. The readable part isn't used: its ctrl-v
        // would give Ctrl+V, but the default chord comes out.
        QTest::newRow("unreadable rules: the terminal ones")
            << R"([{"apps": ["kitty"], "insert": "ctrl-v"})" << "kitty" << true << QStringList{"Ctrl+Shift+V"}
            << QStringList{"hello there"};
    }
    void followsTheFocusedProgramsRule() {
        QFETCH(QString, rules);
        QFETCH(QString, windowClass);
        QFETCH(bool, dictated);
        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        input.focusedClass = windowClass;
        if (!rules.isEmpty()) Settings::setValue(QString::fromLatin1(AppRules::settingsKey), rules);
        // The setting says type; only where no rule applies does it count.
        Settings::setValue(QString::fromLatin1(PasteInjector::modeKey), QStringLiteral("type"));
        clipboard.contents = richClipboard;
        QStringList pasted;
        // Enter must find the words already read from the clipboard.
        input.onPaste = [&] { pasted << clipboard.string().value_or(QString()); };
        TypingStub typing;
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);
        QVERIFY(injector.inject(QStringLiteral("hello there"), std::nullopt,
                                dictated ? PasteInjector::Ending::byRule : PasteInjector::Ending::none));
        clock->run(1000ms);
        // This wait is in real time, since the fake clock doesn't move a worker thread along. The
        // run after it lets any fake-time waits that began meanwhile expire.
        QTest::qWait(20);  // Enter goes out from a worker
        clock->run(1000ms);
        QTEST(input.events, "events");
        QTEST(pasted, "pasted");
        QCOMPARE(clipboard.contents, richClipboard);
        QVERIFY(!injector.hasPendingRestore());
        Clock::install(nullptr);
    }

    // A desktop that presses keys but cannot type text (GNOME) gets a paste, whatever the setting.
    void pastesWhereTheDesktopCannotType() {
        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        input.typeRoute = false;
        Settings::setValue(QString::fromLatin1(PasteInjector::modeKey), QStringLiteral("type"));
        clipboard.contents = richClipboard;
        TypingStub typing;
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);
        QVERIFY(injector.inject(QStringLiteral("hello there")));
        clock->run(1000ms);
        // The setting asks for typing, so the chord shows that what the desktop can do outranks
        // what the user chose.
        QCOMPARE(input.events, QStringList{"Ctrl+V"});
        QCOMPARE(clipboard.contents, richClipboard);
        Clock::install(nullptr);
    }

    // A desktop that asks the user before Susso may press keys was refused: nothing was pasted,
    // so the words stay on the clipboard instead of the user's earlier contents coming back.
    void aRefusedPasteLeavesTheWordsOnTheClipboard() {
        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        // Closes the other way in: with typing available, a refused paste might have been answered
        // by typing the words.
        input.typeRoute = false;
        input.pasteError = Error::make("test", 1, "Susso wasn't allowed to press keys.");
        clipboard.contents = richClipboard;
        TypingStub typing;
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);
        int finished = 0;
        connect(&injector, &PasteInjector::finished, this, [&] { ++finished; });
        QStringList told;
        connect(&injector, &PasteInjector::pasteRefused, this, [&](const QString& message) { told << message; });
        QVERIFY(injector.inject(QStringLiteral("the dictated words")));
        clock->run(1000ms);
        // Counts pastes that went through, so the refused one leaves it at 0.
        QCOMPARE(input.pastes, 0);
        QCOMPARE(clipboard.string(), std::optional<QString>("the dictated words"));
        // A refusal still ends the injection, so a listener waiting for the signal isn't left
        // hanging.
        QCOMPARE(finished, 1);
        // The user is told where the words are.
        QCOMPARE(told, QStringList{"Susso wasn't allowed to press keys. Your words are on the clipboard: paste them with Ctrl+V."});
        // The next paste borrows the clipboard afresh and gives back what it then held.
        input.pasteError.reset();
        QVERIFY(injector.inject(QStringLiteral("more")));
        clock->run(1000ms);
        QCOMPARE(input.events, QStringList{"Ctrl+V"});
        // By now "the dictated words" are what the clipboard held before the second paste, so they
        // come back, not the rich contents from the start.
        QCOMPARE(clipboard.string(), std::optional<QString>("the dictated words"));
        // Still the one message from the refusal: a paste that succeeds tells the user nothing.
        QCOMPARE(told.size(), 1);
        Clock::install(nullptr);
    }

    // The waits are part of the behaviour: Ctrl+V 35 ms after the clipboard is written, the
    // user's clipboard back 250 ms after Ctrl+V, and not a moment before.
    void waitsBeforePastingAndBeforeRestoring() {
        auto clock = std::make_shared<FakeClock>();
        Clock::install(clock);
        FakeDesktop fakes;
        FakeClipboard& clipboard = *fakes.clipboard;
        FakeSyntheticInput& input = *fakes.input;
        clipboard.contents = richClipboard;
        TypingStub typing;
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, typing);
        int finished = 0;
        connect(&injector, &PasteInjector::finished, this, [&] { ++finished; });

        QVERIFY(injector.inject(QStringLiteral("words")));
        // The clock hasn't moved yet: with a clipboard that answers at once, the words are on it
        // by the time inject() returns.
        QCOMPARE(clipboard.string(), std::optional<QString>("words"));
        // Stopping at 34 ms and then stepping 1 ms pins the wait from both sides: a shorter one
        // fails the first check, a longer one the second.
        clock->run(34ms);
        QCOMPARE(input.pastes, 0);
        clock->run(1ms);
        QCOMPARE(input.pastes, 1);
        // The same squeeze for the restore: at 34 + 1 + 249 = 284 ms the words are still there,
        // and at 285 ms the user's clipboard is back. The finished signal belongs to the restore,
        // not to the keystroke.
        clock->run(249ms);
        QCOMPARE(clipboard.string(), std::optional<QString>("words"));
        QCOMPARE(finished, 0);
        clock->run(1ms);
        QCOMPARE(clipboard.contents, richClipboard);
        QCOMPARE(finished, 1);
        Clock::install(nullptr);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(PasteInjectorTest)
#include "test_paste_injector.moc"
