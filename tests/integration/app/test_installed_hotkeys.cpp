#include "app/AppDelegate.h"
#include "app/HotkeyRegistry.h"
#include "app/ProcessBindings.h"
#include "dictation/HoldFlow.h"
#include "listening/ListeningSession.h"
#include "support/TempHome.h"
#include "support/app/AppCollaborators.h"
#include "support/dictation/StandInHoldFlow.h"
#include "support/listening/StandInSession.h"
#include "support/platform/FakeDesktop.h"
#include "support/engines/StandInEngineChoice.h"

#include <QTest>

namespace {

// These repeat the registry's defaults; if a default changes, the press here finds no grab and
// fails.
const QKeyCombination altShiftSpace(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Space);
const QKeyCombination altShiftP(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_P);
const QKeyCombination altSpace(Qt::AltModifier, Qt::Key_Space);
const QKeyCombination ctrlAltSpace(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space);

}  // namespace

// The hub's start-up wires the four global hotkeys to its actions and the hold flows.
class InstalledHotkeysTest : public QObject {
    Q_OBJECT

private slots:
    void theFourHotkeysReachTheirActions() {
        TempHome home;
        FakeDesktop fakes;
        // Comes before the hub is built, so that its hotkeys land in the fake grabber watched
        // below.
        bindProcessWideServices(fakes.desktop);
        FakeHotkeyGrabber& grabber = *fakes.hotkeys;

        StandInSession session;
        StandInHoldFlow dictation, rewrite;
        StandInEngineChoice engines;
        AppCollaborators objects(fakes.desktop);
        AppDelegate app(AppDelegate::Flows{&session, &dictation, &rewrite, &engines}, objects.refs());
        int panelToggles = 0;
        app.applicationDidFinishLaunching();
        QObject::connect(&app, &AppDelegate::panelToggleRequested, [&] { ++panelToggles; });
        QCOMPARE(grabber.grabs.size(), std::size_t(4));

        QVERIFY(grabber.press(altShiftSpace));
        QVERIFY(grabber.release(altShiftSpace));
        QCOMPARE(session.toggles, 1);
        QVERIFY(grabber.press(altShiftP));
        QVERIFY(grabber.release(altShiftP));
        QCOMPARE(panelToggles, 1);
        QVERIFY(grabber.press(altSpace));
        // Checked between press and release: a hold begins on the way down, not when the key comes
        // up.
        QCOMPARE(dictation.calls, QStringList{"begin"});
        QVERIFY(grabber.release(altSpace));
        QCOMPARE(dictation.calls, (QStringList{"begin", "end"}));
        QVERIFY(grabber.press(ctrlAltSpace));
        QVERIFY(grabber.release(ctrlAltSpace));
        QCOMPARE(rewrite.calls, (QStringList{"begin", "end"}));
        // Checked again at the end, to show that the two hold keys set off neither listening nor
        // the panel.
        QCOMPARE(session.toggles, 1);
        QCOMPARE(panelToggles, 1);
    }
};

QTEST_MAIN(InstalledHotkeysTest)
#include "test_installed_hotkeys.moc"
