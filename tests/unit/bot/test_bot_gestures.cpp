// The bot's gestures from synthetic Qt mouse events: zones, the movement threshold, the hold
// delay, tap counting and the modifiers, with time in the test's hands.
#include "bot/BotGestures.h"
#include "bot/BotRig.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include <cmath>
#include <map>
#include <memory>

namespace {

const QSizeF view(130, 130);
// Keeps global positions different from local ones, so code that mixes the two gives visibly wrong
// distances.
const QPointF screenOrigin(1000, 500);

// Runs scheduled jobs when the test's clock passes their time.
struct ManualScheduler {
    double now = 0;
    int nextId = 0;
    // Keyed by id, with the due time in seconds beside the job. Ids are not reused, so a late
    // cancel cannot remove somebody else's job.
    std::map<int, std::pair<double, std::function<void()>>> jobs;

    BotGestures::Scheduler scheduler() {
        return [this](double seconds, std::function<void()> job) -> std::function<void()> {
            const int id = nextId++;
            jobs[id] = {now + seconds, std::move(job)};
            // Cancelling erases by id, which does nothing if the job has already run.
            return [this, id] { jobs.erase(id); };
        };
    }
    // Runs due jobs one at a time, earliest first, and the lower id first on a tie. The search
    // restarts after each job because a job may schedule or cancel others. A job added while
    // running is also run if it falls due by t.
    void advanceTo(double t) {
        for (;;) {
            auto due = jobs.end();
            for (auto it = jobs.begin(); it != jobs.end(); ++it)
                if (it->second.first <= t && (due == jobs.end() || it->second.first < due->second.first)) due = it;
            if (due == jobs.end()) break;
            // Time stands at the job's own due time while it runs, so a delay it schedules counts
            // from there and not from t.
            now = due->second.first;
            // The job is moved out and erased before the call, since it may change the map and
            // would otherwise be destroyed while running.
            auto job = std::move(due->second.second);
            jobs.erase(due);
            job();
        }
        now = t;
    }
};

// Plays a script such as "down 65 75 0; drag 70 75 0.1; up 0.2; wait 2" against the gestures
// and answers what they reported. Points are the window's (y down); "ctrl", "shift" and
// "right" may follow a "down".
QStringList play(const QString& script, double doubleClickInterval, bool spinning = false, bool revs = false) {
    BotGestures g;
    ManualScheduler clock;
    QStringList log;
    g.setScheduler(clock.scheduler());
    g.setDoubleClickInterval(doubleClickInterval);
    g.contentHitTest = [](QPointF p) { return BotRig::contentHitTest(p, view); };
    g.windowSize = [] { return view; };
    g.onTapFace = [&] { log << "face"; };
    g.onTapTop = [&] { log << "top"; };
    g.onDoubleClick = [&] { log << "double"; };
    g.onHold = [&] { log << "hold"; };
    // The answer tells the gestures whether the tap was used to speed up a spin; true means it
    // must not count as a tap.
    g.onRev = [&] { return revs; };
    g.spinnerActive = [&] { return spinning; };
    g.onMoveDrag = [&] {
        // Consecutive moves collapse into one entry, so the expected lists do not depend on how
        // many drag steps a script has.
        if (log.isEmpty() || log.last() != "move") log << "move";
    };
    g.onMoveEnd = [&] { log << "moveEnd"; };
    g.onRotate = [&](float tx, float ty) { log << QString("rotate %1 %2").arg(tx).arg(ty); };
    g.onRotateEnd = [&](float vx, float vy) { log << QString("spinEnd %1 %2").arg(vx).arg(vy); };
    g.onResize = [&](double w, double h) { log << QString("resize %1 %2").arg(w).arg(h); };
    g.onResizeEnd = [&] { log << "resizeEnd"; };
    g.onContextMenu = [&](QPointF) { log << "menu"; };

    // Position, button and modifiers outlive a step: an "up" happens where the last "down" or
    // "drag" was, and modifiers stay held until the next "down" resets them.
    QPointF at;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods;
    for (const QString& raw : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = raw.simplified().split(' ');
        const QString verb = w[0];
        // "down" and "drag" carry two coordinates before the time, while "up" and "wait" have the
        // time straight after the verb.
        const double t = w[verb == "down" || verb == "drag" ? 3 : 1].toDouble();
        // Timers run before the event is delivered, so in "down 65 75 0; up 2.5" the hold due at 2
        // s fires before the release.
        clock.advanceTo(t);
        auto event = [&](QEvent::Type type, Qt::MouseButtons held) {
            // As in Qt, a move names no button of its own and reports the held one in the buttons
            // set. A release passes an empty set.
            auto e = std::make_unique<QMouseEvent>(type, at, at, at + screenOrigin,
                                                   type == QEvent::MouseMove ? Qt::NoButton : button, held, mods,
                                                   QPointingDevice::primaryPointingDevice());
            // Qt timestamps are whole milliseconds. Rounding avoids losing one when a decimal such
            // as 0.3 is not exact in binary.
            e->setTimestamp(ulong(std::llround(t * 1000)));
            return e;
        };
        // A "wait" matches none of these branches, so it only moves the clock.
        if (verb == "down") {
            at = QPointF(w[1].toDouble(), w[2].toDouble());
            mods = {};
            button = Qt::LeftButton;
            for (const QString& extra : w.mid(4)) {
                if (extra == "ctrl") mods |= Qt::ControlModifier;
                if (extra == "shift") mods |= Qt::ShiftModifier;
                if (extra == "right") button = Qt::RightButton;
            }
            auto e = event(QEvent::MouseButtonPress, button);
            g.press(*e, view);
        } else if (verb == "drag") {
            at = QPointF(w[1].toDouble(), w[2].toDouble());
            auto e = event(QEvent::MouseMove, button);
            g.move(*e, view);
        } else if (verb == "up") {
            auto e = event(QEvent::MouseButtonRelease, Qt::NoButton);
            g.release(*e, view);
        }
    }
    clock.advanceTo(clock.now + 10);  // let every pending decision resolve
    return log;
}

}  // namespace

class BotGesturesTest : public QObject {
    Q_OBJECT

private slots:
    void gestures_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<double>("interval");  // the platform's double-click interval
        QTest::addColumn<QStringList>("reported");

        // Zones: the face (centre), the halo above it, the body beside the face, the corner.
        QTest::newRow("tap on the face") << "down 65 75 0; up 0.1" << 0.5 << QStringList{"face"};
        QTest::newRow("tap on the halo") << "down 65 20 0; up 0.1" << 0.5 << QStringList{"top"};
        QTest::newRow("tap on the body beside the face") << "down 28 75 0; up 0.1" << 0.5 << QStringList{};
        // The press decides: it starts off the bot, so the drag stays ignored even when it reaches
        // the middle.
        QTest::newRow("press in the corner and drag") << "down 4 4 0; drag 40 40 0.1; up 0.2" << 0.5 << QStringList{};

        // The movement threshold.
        QTest::newRow("wander 5 points: a tap") << "down 65 75 0; drag 70 75 0.1; up 0.2" << 0.5 << QStringList{"face"};
        // The threshold lies between 5 and 7 points. Once it is passed, the release ends a move
        // and no longer counts as a tap.
        QTest::newRow("wander 7 points: a move")
            << "down 65 75 0; drag 72 75 0.1; drag 90 75 0.2; up 0.3" << 0.5 << QStringList{"move", "moveEnd"};

        // The hold.
        QTest::newRow("hold 2 s") << "down 65 75 0; up 2.5" << 0.5 << QStringList{"hold"};
        QTest::newRow("released before the hold") << "down 65 75 0; up 1.9" << 0.5 << QStringList{"face"};
        QTest::newRow("hold, then move the window")
            << "down 65 75 0; drag 90 75 2.5; up 2.6" << 0.5 << QStringList{"hold", "move", "moveEnd"};

        // Counting taps: the window is the interval clamped to 0.34…0.55, plus 0.08.
        QTest::newRow("double tap") << "down 65 75 0; up 0.05; down 75 75 0.3; up 0.35" << 0.5
                                    << QStringList{"double"};
        // Too far apart for a double, yet the pair reports one tap and not two.
        QTest::newRow("two taps 40 points apart")
            << "down 45 75 0; up 0.05; down 85 75 0.2; up 0.25" << 0.5 << QStringList{"face"};
        // Three taps are neither a tap nor a double, so the count has to be settled only after the
        // waiting time.
        QTest::newRow("triple tap") << "down 65 75 0; up 0.05; down 65 75 0.2; up 0.25; down 65 75 0.4; up 0.45"
                                    << 0.5 << QStringList{};
        // The interval of 0.2 is raised to 0.34. The second press comes 0.40 s after the first
        // release, when the first tap has already been reported.
        QTest::newRow("short interval: a tap resolves after 0.34 s, before a second can count")
            << "down 65 75 0; up 0.01; down 65 75 0.41; up 0.42" << 0.2 << QStringList{"face", "face"};
        QTest::newRow("short interval: 0.3 s apart is double")
            << "down 65 75 0; up 0.01; down 65 75 0.3; up 0.31" << 0.2 << QStringList{"double"};
        // 0.9 is lowered to 0.55, and with the extra 0.08 the window is 0.63 s. The gap from
        // release to press is 0.64 s, just outside.
        QTest::newRow("long interval: 0.64 s apart is two taps")
            << "down 65 75 0; up 0.01; down 65 75 0.65; up 0.66" << 0.9 << QStringList{"face", "face"};

        // Modifiers: Shift spins, Ctrl resizes (left or right button); a plain right click is the menu.
        QTest::newRow("shift-drag spins")
            << "down 65 75 0 shift; drag 75 75 0.1; drag 85 65 0.2; up 0.3" << 0.5
            << QStringList{"rotate 10 0", "rotate 20 10", "spinEnd 100 100"};
        QTest::newRow("shift-press off the bot") << "down 4 4 0 shift; drag 30 30 0.1; up 0.2" << 0.5 << QStringList{};
        // Each point dragged outwards adds two to the size: 10 points give 130 + 20 = 150. Which
        // way is outwards depends on the corner pressed, so the next row moves the opposite way
        // and also grows.
        QTest::newRow("ctrl-drag from the top right grows")
            << "down 95 40 0 ctrl; drag 105 30 0.1; up 0.2" << 0.5 << QStringList{"resize 150 150", "resizeEnd"};
        QTest::newRow("ctrl-drag from the bottom left grows")
            << "down 30 100 0 ctrl; drag 20 110 0.1; up 0.2" << 0.5 << QStringList{"resize 150 150", "resizeEnd"};
        QTest::newRow("ctrl-right-drag resizes without a menu")
            << "down 95 40 0 ctrl right; drag 85 50 0.1; up 0.2" << 0.5 << QStringList{"resize 110 110", "resizeEnd"};
        QTest::newRow("right click opens the menu") << "down 65 75 0 right; up 0.1" << 0.5 << QStringList{"menu"};
        // With no time between two steps the speed would divide by zero. The step counts as at
        // least 1 ms, so 10 points give 10000 per second.
        QTest::newRow("drag steps at the same instant")
            << "down 65 75 0 shift; drag 75 75 0.1; drag 85 75 0.1; up 0.2" << 0.5
            << QStringList{"rotate 10 0", "rotate 20 0", "spinEnd 10000 0"};
    }
    void gestures() {
        QFETCH(QString, script);
        QFETCH(double, interval);
        QFETCH(QStringList, reported);
        QCOMPARE(play(script, interval), reported);
    }

    // Taps go unreported both when a spinner is already active and when onRev claims them. In the
    // second case two quick taps must not become a double either.
    void aSpinSwallowsTaps() {
        QCOMPARE(play("down 65 75 0; up 0.1", 0.5, /*spinning*/ true), QStringList{});
        QCOMPARE(play("down 65 75 0; up 0.1; down 65 75 0.2; up 0.25", 0.5, false, /*revs*/ true), QStringList{});
    }

    void theFaceZone() {
        QVERIFY(BotGestures::isFace({65, 50}, view));
        // A window without width has no face, so the test must answer false and not divide by
        // zero.
        QVERIFY(!BotGestures::isFace({65, 50}, QSizeF(0, 130)));
        // 0.24 × 130 = 31.2 is exactly the left edge, and the comparison there is strict.
        QVERIFY(!BotGestures::isFace({0.24 * 130, 50}, view));  // the edges are outside
        // Here the answer is true, unlike the same point in the normal view, so a window not yet
        // laid out still takes the press.
        QVERIFY(BotRig::contentHitTest({4, 4}, QSizeF(1, 1)));  // a window too small to judge
    }
};

QTEST_GUILESS_MAIN(BotGesturesTest)
#include "test_bot_gestures.moc"
