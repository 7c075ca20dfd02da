// The tray menu's "Copy last transcript": offered once the history holds an entry, it puts the
// newest one on the clipboard and the bot acknowledges the copy.
#include "app/AppDelegate.h"
#include "app/ProcessBindings.h"
#include "app/TrayIcon.h"
#include "dictation/LastTranscript.h"
#include "dictation/PasteInjector.h"
#include "support/TempHome.h"
#include "support/app/AppCollaborators.h"
#include "support/dictation/StandInHoldFlow.h"
#include "support/engines/StandInEngineChoice.h"
#include "support/listening/StandInSession.h"
#include "support/platform/FakeDesktop.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class TrayMenuTest : public QObject {
    Q_OBJECT

private slots:
    void copyLastTranscriptCopiesTheNewestEntry() {
        // Order matters here: later objects are handed earlier ones, and locals are destroyed in
        // reverse, so the tray goes first and the fakes outlive all that uses them.
        TempHome home;
        FakeDesktop fakes;
        bindProcessWideServices(fakes.desktop);
        StandInSession session;
        StandInHoldFlow dictation, rewrite;
        StandInEngineChoice engines;
        AppCollaborators objects(fakes.desktop);
        AppDelegate app(AppDelegate::Flows{&session, &dictation, &rewrite, &engines}, objects.refs());
        PasteInjector injector(fakes.desktop.clipboard, fakes.desktop.input, objects.typing);
        LastTranscript last(objects.history, injector, fakes.desktop.clipboard);
        TrayIcon tray(app, last);
        QSignalSpy acknowledged(&app, &AppDelegate::copyAcknowledged);

        // The entry is found by its visible text; the titles are gathered so that a failure can
        // list what the menu offered instead.
        QAction* copy = nullptr;
        QStringList titles;
        for (QAction* action : tray.menu().actions()) {
            titles << action->text();
            if (action->text() == u"Copy last transcript") copy = action;
        }
        // A failed check leaves the slot, so the null pointer is not dereferenced below.
        QVERIFY2(copy, qPrintable(titles.join(", ")));
        QVERIFY(!copy->isEnabled());  // nothing to copy yet

        // The older entry goes in first, so copying from the wrong end would give "first words".
        objects.history.add(HistoryEntry::make("first words", 1, 1, HistoryEntry::Source::listen, std::nullopt));
        objects.history.add(HistoryEntry::make("the newest words", 1, 1, HistoryEntry::Source::dictate, std::nullopt));
        // No event loop runs between the add and this check, so the action must be enabled by the
        // time add() returns.
        QVERIFY(copy->isEnabled());
        copy->trigger();
        // Polled, because the copy and its acknowledgement may need turns of the event loop.
        QTRY_COMPARE(fakes.clipboard->string(), std::optional<QString>("the newest words"));
        QTRY_COMPARE(acknowledged.count(), 1);
    }
};

QTEST_MAIN(TrayMenuTest)
#include "test_tray_menu.moc"
