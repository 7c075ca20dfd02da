// The transcript panel on a real X display: it floats as a frameless tool window, and showing
// it without focus leaves the keyboard with the window that had it. Under a window manager it
// also stays above the window in use and shows on every workspace.
#include "ui/panel/PanelModel.h"
#include "ui/panel/TranscriptPanelController.h"
#include "platform/linux/X11WindowStates.h"
#include "support/DesktopDriver.h"
#include "support/TempHome.h"
#include "support/listening/StandInSession.h"
#include "support/platform/FakeDesktop.h"

#include <QProcess>
#include <QQuickWindow>
#include <QTest>

using namespace DesktopDriver;

namespace {

// The X window that has the keyboard, as xdotool reads it.
qulonglong focusedWindow() {
    const auto out = run("xdotool", {"getwindowfocus"});
    return out ? out->trimmed().toULongLong() : 0;
}

QString windowProperty(WId window, const QString& name) {
    return run("xprop", {"-id", QString::number(window), name}).value_or(QString());
}

// Whether a window manager runs: the root names its check window and that window is still
// there (one that has quit may leave the root's property behind).
bool windowManagerRunning() {
    const QString id = run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).value_or(QString()).section('#', 1).trimmed();
    return !id.isEmpty() && run("xprop", {"-id", id, "_NET_SUPPORTING_WM_CHECK"}).value_or(QString()).contains(id);
}

// Whether the window manager stacks `window` above `other`, as its list of managed windows
// (bottom to top) says.
bool stackedAbove(WId window, qulonglong other) {
    const QString list = run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}).value_or(QString()).section('#', 1);
    QList<qulonglong> order;
    for (const QString& id : list.split(',', Qt::SkipEmptyParts)) order << id.trimmed().toULongLong(nullptr, 16);
    const qsizetype at = order.indexOf(qulonglong(window)), otherAt = order.indexOf(other);
    return at >= 0 && otherAt >= 0 && at > otherAt;
}

bool viewable(WId window) {
    return run("xwininfo", {"-id", QString::number(window)}).value_or(QString()).contains("IsViewable");
}

}  // namespace

class PanelFocusTest : public QObject {
    Q_OBJECT
private slots:
    void showingWithoutFocusLeavesTheKeyboardAlone() {
        if (!harnessPresent()) QSKIP("needs scripts/with-desktop");
        TempHome home;
        QProcess other;
        other.start("xmessage", {"-name", "susso-focus-owner", "-geometry", "+40+40", "typing here"});
        QVERIFY(other.waitForStarted());
        const auto found = run("xdotool", {"search", "--sync", "--classname", "susso-focus-owner"});
        QVERIFY(found);
        const qulonglong owner = found->split('\n', Qt::SkipEmptyParts).value(0).toULongLong();
        QVERIFY(owner != 0);
        QVERIFY(run("xdotool", {"windowfocus", "--sync", QString::number(owner)}));
        QCOMPARE(focusedWindow(), owner);

        FakeDesktop fakes;
        fakes.desktop.windowStates = std::make_shared<X11WindowStates>();
        StandInSession session;
        PanelModel model(false);
        TranscriptPanelController panel(&session, model, *fakes.desktop.clipboard, fakes.desktop.windowStates.get());
        model.setNotice(PanelNotice{"Pasting needs Accessibility.", PanelNotice::Action::showTypingHelp});
        panel.show(false);
        QVERIFY(QTest::qWaitForWindowExposed(panel.window()));
        QTest::qWait(300);
        QCOMPARE(focusedWindow(), owner);
        QVERIFY(!panel.window()->isActive());

        // A floating, frameless tool window, mapped with a user time of zero so a window
        // manager does not hand it the keyboard.
        const WId id = panel.window()->winId();
        QVERIFY2(windowProperty(id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_UTILITY"), qPrintable(windowProperty(id, "_NET_WM_WINDOW_TYPE")));
        QVERIFY2(windowProperty(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"), qPrintable(windowProperty(id, "_NET_WM_STATE")));
        QVERIFY2(windowProperty(id, "_NET_WM_USER_TIME").contains("= 0"), qPrintable(windowProperty(id, "_NET_WM_USER_TIME")));
        // Motif hints: flags, functions, decorations…; the decorations are asked for and none wanted.
        const QString motif = windowProperty(id, "_MOTIF_WM_HINTS");
        const QStringList hints = motif.section('=', 1).split(',', Qt::SkipEmptyParts);
        QVERIFY2(hints.size() >= 3 && (hints[0].trimmed().toUInt(nullptr, 16) & 2) && hints[2].trimmed().toUInt(nullptr, 16) == 0,
                 qPrintable(motif));

        // Dismissing the notice and hiding the panel hand nothing to it either.
        panel.dismissNotice();
        panel.hide();
        QTest::qWait(100);
        QCOMPARE(focusedWindow(), owner);

        // Asked for, the panel takes the keyboard; clicked, too.
        panel.show(true);
        QVERIFY(QTest::qWaitForWindowActive(panel.window()));
        QTRY_COMPARE(focusedWindow(), qulonglong(id));
        QVERIFY(run("xdotool", {"windowfocus", "--sync", QString::number(owner)}));
        QTRY_VERIFY(!panel.window()->isActive());
        const QPoint inside = panel.window()->geometry().topLeft() + QPoint(60, 120);
        click(inside, 1);
        QTRY_COMPARE(focusedWindow(), qulonglong(id));

        // Under a window manager: above the window in use when that one is raised, and on every
        // workspace. Going to another workspace and back hands it the keyboard no more than
        // showing it does, though the user gave it the keyboard before.
        if (windowManagerRunning()) {
            QVERIFY(run("xdotool", {"windowactivate", "--sync", QString::number(owner)}));
            QTRY_COMPARE(focusedWindow(), owner);
            QTRY_VERIFY(stackedAbove(id, owner));
            QVERIFY2(windowProperty(id, "_NET_WM_DESKTOP").contains("= 4294967295"), qPrintable(windowProperty(id, "_NET_WM_DESKTOP")));
            const auto workspace = [] { return run("xdotool", {"get_desktop"}).value_or(QString()).trimmed(); };
            QVERIFY(run("xdotool", {"set_desktop", "1"}));
            QTRY_COMPARE(workspace(), QString("1"));
            QTRY_VERIFY(viewable(id));
            QTest::qWait(200);
            QVERIFY(!panel.window()->isActive());
            QVERIFY(run("xdotool", {"set_desktop", "0"}));
            QTRY_COMPARE(workspace(), QString("0"));
            QTRY_COMPARE(focusedWindow(), owner);
            QTest::qWait(200);
            QCOMPARE(focusedWindow(), owner);
            QVERIFY(!panel.window()->isActive());
        }

        other.kill();
        other.waitForFinished();
    }
};

QTEST_MAIN(PanelFocusTest)
#include "test_panel_focus.moc"
