// The transcript panel on a real X display: it floats as a frameless tool window, and showing
// it without focus leaves the keyboard with the window that had it.
#include "listening/PanelModel.h"
#include "listening/TranscriptPanelController.h"
#include "support/DesktopDriver.h"
#include "support/TempHome.h"
#include "support/listening/StandInSession.h"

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

        StandInSession session;
        PanelModel model(false);
        TranscriptPanelController panel(&session, model, {});
        model.setNotice(PanelNotice{"Pasting needs Accessibility.", PanelNotice::Action::openAccessibility});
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

        other.kill();
        other.waitForFinished();
    }
};

QTEST_MAIN(PanelFocusTest)
#include "test_panel_focus.moc"
