// Which route each desktop service takes, from what the session offers: one table across X11,
// wlroots, KDE and GNOME, with and without their helper programs and D-Bus services, and the
// sentence the user gets for each missing route.
#include "platform/DesktopRoutes.h"

#include <QTest>
#include <tuple>

using platform::DesktopFacts;
using platform::DesktopRoutes;
using Hotkeys = DesktopRoutes::Hotkeys;
using Clipboard = DesktopRoutes::Clipboard;
using Primary = DesktopRoutes::Primary;
using Paste = DesktopRoutes::Paste;
using Typing = DesktopRoutes::Typing;

// Whole structs travel through the table's columns, so one row can hold a complete session and the
// complete set of routes expected from it.
Q_DECLARE_METATYPE(DesktopFacts)
Q_DECLARE_METATYPE(DesktopRoutes)

namespace {

// The virtual keyboard manager is what sets this apart from kwinGlobals. With it, paste and typing
// can go through wtype; without it, a KDE row needs the portal to paste and has no route for
// typing.
const QSet<QString> wlrootsGlobals{"wl_seat", "zwlr_data_control_manager_v1", "zwp_virtual_keyboard_manager_v1",
                                   "zwlr_layer_shell_v1"};
const QSet<QString> kwinGlobals{"wl_seat", "zwlr_data_control_manager_v1", "zwlr_layer_shell_v1"};
const QSet<QString> allPrograms{"wtype", "wl-copy", "wl-paste"};
const QSet<QString> kdePortal{"org.freedesktop.portal.GlobalShortcuts", "org.freedesktop.portal.RemoteDesktop"};
const QSet<QString> gnomePortal{"org.freedesktop.portal.RemoteDesktop"};

// The defaults describe a session with all three programs, nothing on the bus, no portal and
// portal routes off, so a row spells out just what differs. A mutterVersion of 0 stands for a
// version that could not be learned.
DesktopFacts wayland(const QString& desktop, QSet<QString> globals, QSet<QString> programs = allPrograms,
                     QSet<QString> busNames = {}, QSet<QString> portal = {}, bool portalRoutes = false,
                     int mutterVersion = 0) {
    DesktopFacts facts;
    facts.session = DesktopFacts::Session::wayland;
    facts.desktop = desktop;
    facts.waylandGlobals = std::move(globals);
    facts.programs = std::move(programs);
    facts.busNames = std::move(busNames);
    facts.portalInterfaces = std::move(portal);
    facts.portalRoutes = portalRoutes;
    facts.mutterRemoteDesktopVersion = mutterVersion;
    // A portal that lists global shortcuts says its version, as the portals of today do.
    if (facts.portalInterfaces.contains("org.freedesktop.portal.GlobalShortcuts")) facts.globalShortcutsVersion = 1;
    return facts;
}

// Takes a copy, so gnome48 can serve several rows unchanged. The interface is added after
// wayland() has run, which is why a version of 0 stays 0 here instead of being raised to 1.
DesktopFacts withShortcutsVersion(DesktopFacts facts, int version) {
    facts.portalInterfaces.insert("org.freedesktop.portal.GlobalShortcuts");
    facts.globalShortcutsVersion = version;
    return facts;
}

// Leaves the notices and insertNotice empty; the test empties them in the chosen routes too before
// comparing. onPressOnly is true in the KDE and GNOME rows that use desktopBindings, and false for
// sway, other compositors and the portal's shortcuts.
DesktopRoutes routes(Hotkeys h, Clipboard c, Primary p, Paste v, Typing t, bool onPressOnly = false) {
    DesktopRoutes r;
    r.bindingsOnPressOnly = onPressOnly;
    r.hotkeys = h;
    r.clipboard = c;
    r.primary = p;
    r.paste = v;
    r.typing = t;
    return r;
}

}  // namespace

class DesktopRoutesTest : public QObject {
    Q_OBJECT
private slots:
    void eachServiceTakesTheRouteTheSessionOffers_data() {
        QTest::addColumn<DesktopFacts>("facts");
        QTest::addColumn<DesktopRoutes>("expected");
        // Each notice must contain the matching words, in order.
        QTest::addColumn<QStringList>("notices");

        // Streaming into a row copies the facts, so x11 can be changed for the next row without
        // touching the one already added.
        DesktopFacts x11;
        x11.session = DesktopFacts::Session::x11;
        x11.xtest = true;
        QTest::newRow("X11")
            << x11 << routes(Hotkeys::x11Grab, Clipboard::x11, Primary::x11, Paste::xtest, Typing::xtest) << QStringList{};
        // Losing XTEST takes away paste and typing together, while the hotkey grab and the
        // clipboard stay as they were.
        x11.xtest = false;
        QTest::newRow("X11 without XTEST")
            << x11 << routes(Hotkeys::x11Grab, Clipboard::x11, Primary::x11, Paste::none, Typing::none)
            << QStringList{"doesn't take keystrokes"};

        // The notice carries a complete line for sway's config, with separate press handling;
        // compositors and desktops without that get the toggle command instead.
        QTest::newRow("sway")
            << wayland("sway", wlrootsGlobals)
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::virtualKeyboard,
                      Typing::virtualKeyboard)
            << QStringList{"bindsym --no-repeat Mod1+space exec susso press pasteDictate"};
        // Both virtual keyboard routes run through wtype, so paste and typing fall together though
        // the compositor still offers the protocol. The hotkey notice comes first, then the one
        // about inserting.
        QTest::newRow("sway without wtype")
            << wayland("sway", wlrootsGlobals, {"wl-copy", "wl-paste"})
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::none, Typing::none)
            << QStringList{"bindsym", "Install wtype"};
        // wl-paste alone is not enough. Without wl-copy there is no clipboard route, and a paste
        // has nothing to press Ctrl+V for, but typing needs no clipboard and stays. cannotInsert()
        // must therefore be empty in this row, even with a notice about a missing program.
        QTest::newRow("sway without wl-clipboard")
            << wayland("sway", wlrootsGlobals, {"wtype", "wl-paste"})
            << routes(Hotkeys::desktopBindings, Clipboard::none, Primary::none, Paste::none, Typing::virtualKeyboard)
            << QStringList{"bindsym", "Install wl-clipboard"};
        // With no desktop name the globals alone still lead to the same routes as on sway. Just
        // the hotkey advice changes, to the general toggle command.
        QTest::newRow("another wlroots compositor, desktop unnamed")
            << wayland("", wlrootsGlobals)
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::virtualKeyboard,
                      Typing::virtualKeyboard)
            << QStringList{"susso toggle pasteDictate"};

        QTest::newRow("KDE with the portal routes")
            << wayland("KDE", kwinGlobals, allPrograms, {"org.freedesktop.portal.Desktop"}, kdePortal, true)
            << routes(Hotkeys::shortcutsPortal, Clipboard::dataControl, Primary::dataControl, Paste::remoteDesktopPortal,
                      Typing::none)
            << QStringList{"asks once per session whether Susso may press keys"};
        // Each portal interface counts by itself: without GlobalShortcuts the hotkeys fall back to
        // bindings, while RemoteDesktop still carries the paste. That gives two notices, in the
        // order hotkeys, then paste.
        QTest::newRow("KDE whose portal has no global shortcuts")
            << wayland("KDE", kwinGlobals, allPrograms, {"org.freedesktop.portal.Desktop"},
                       {"org.freedesktop.portal.RemoteDesktop"}, true)
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::remoteDesktopPortal,
                      Typing::none, true)
            << QStringList{"susso toggle pasteDictate", "asks once per session"};
        QTest::newRow("KDE without a portal")
            << wayland("KDE", kwinGlobals, allPrograms, {}, {}, true)
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::none, Typing::none, true)
            << QStringList{"susso toggle pasteDictate", "no way to press keys"};
        // The portal offers everything here, but portalRoutes is false, so the result is the same
        // as with no portal at all.
        QTest::newRow("KDE with the portal routes turned off")
            << wayland("KDE", kwinGlobals, allPrograms, {"org.freedesktop.portal.Desktop"}, kdePortal, false)
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::none, Typing::none, true)
            << QStringList{"susso toggle pasteDictate", "no way to press keys"};

        const QSet<QString> gnomeNames{"org.gnome.Mutter.RemoteDesktop", "org.freedesktop.portal.Desktop"};
        // Version 2 must give the same routes as version 1, and turning portal routes on must not
        // move the paste from mutter to the portal's RemoteDesktop. The names can share one list
        // because tuple deduction turns literals of different lengths into const char*.
        for (const auto& [name, version, portalRoutes] :
             {std::tuple{"GNOME, mutter's remote desktop version 1", 1, false},
              std::tuple{"GNOME, a later version, portal routes spoken too", 2, true}})
            QTest::newRow(name) << wayland("ubuntu:GNOME", {"wl_seat"}, {}, gnomeNames, gnomePortal, portalRoutes, version)
                                << routes(Hotkeys::desktopBindings, Clipboard::mutterRemoteDesktop, Primary::none,
                                          Paste::mutterRemoteDesktop, Typing::none, true)
                                << QStringList{"Custom Shortcuts"};
        // The name is on the bus but the version is 0, so mutter is not used and the notice calls
        // it too old. In the next row the name itself is absent, and the notice says it isn't
        // running.
        QTest::newRow("GNOME whose mutter has no Version property")
            << wayland("GNOME", {"wl_seat"}, {}, gnomeNames, gnomePortal, false, 0)
            << routes(Hotkeys::desktopBindings, Clipboard::none, Primary::none, Paste::none, Typing::none, true)
            << QStringList{"Custom Shortcuts", "older than Susso can use"};
        // RemoteDesktop is offered and portal routes are on, yet there is no paste. The KDE rows
        // that paste this way also have data control for the clipboard, which this session lacks.
        QTest::newRow("GNOME whose mutter has no remote desktop, portal only")
            << wayland("GNOME", {"wl_seat"}, {}, {"org.freedesktop.portal.Desktop"}, gnomePortal, true)
            << routes(Hotkeys::desktopBindings, Clipboard::none, Primary::none, Paste::none, Typing::none, true)
            << QStringList{"Custom Shortcuts", "isn't running"};
        // Hotkeys come from the portal wherever it offers global shortcuts in a version this
        // build speaks, whatever the desktop is called.
        const DesktopFacts gnome48 = wayland("GNOME", {"wl_seat"}, {}, gnomeNames, gnomePortal, true, 1);
        // Against the plain GNOME rows just the hotkeys move, from bindings to the portal. With no
        // binding left to set up, the Custom Shortcuts notice goes too.
        QTest::newRow("GNOME 48, whose portal has global shortcuts")
            << withShortcutsVersion(gnome48, 1)
            << routes(Hotkeys::shortcutsPortal, Clipboard::mutterRemoteDesktop, Primary::none, Paste::mutterRemoteDesktop,
                      Typing::none)
            << QStringList{};
        // The version is a minimum, not an exact match: 2 is taken just as 1 is.
        QTest::newRow("a later version of the global shortcuts")
            << withShortcutsVersion(gnome48, 2)
            << routes(Hotkeys::shortcutsPortal, Clipboard::mutterRemoteDesktop, Primary::none, Paste::mutterRemoteDesktop,
                      Typing::none)
            << QStringList{};
        // A listed interface with version 0 counts as absent, so the hotkeys return to bindings
        // and their notice comes back.
        QTest::newRow("global shortcuts listed without a version")
            << withShortcutsVersion(gnome48, 0)
            << routes(Hotkeys::desktopBindings, Clipboard::mutterRemoteDesktop, Primary::none, Paste::mutterRemoteDesktop,
                      Typing::none, true)
            << QStringList{"Custom Shortcuts"};
        // The portal's shortcuts mix with the wlroots routes: each service is chosen separately,
        // so taking the hotkeys from the portal leaves clipboard, paste and typing alone.
        QTest::newRow("a desktop of another name whose portal has global shortcuts")
            << withShortcutsVersion(wayland("Hyprland", wlrootsGlobals, allPrograms, {"org.freedesktop.portal.Desktop"}, {}, true), 1)
            << routes(Hotkeys::shortcutsPortal, Clipboard::dataControl, Primary::dataControl, Paste::virtualKeyboard,
                      Typing::virtualKeyboard)
            << QStringList{};
        // Mutter is usable by its name and version here, so this row fixes the order of
        // preference: the compositor's own protocols come before mutter's remote desktop.
        QTest::newRow("wlroots routes win over a mutter name on the bus")
            << wayland("sway", wlrootsGlobals, allPrograms, gnomeNames, {}, false, 1)
            << routes(Hotkeys::desktopBindings, Clipboard::dataControl, Primary::dataControl, Paste::virtualKeyboard,
                      Typing::virtualKeyboard)
            << QStringList{"bindsym"};

        // Installed programs bring nothing by themselves: wtype and wl-copy are present, but
        // without the matching globals no route uses them.
        QTest::newRow("a compositor that offers nothing")
            << wayland("weston", {"wl_seat"}, allPrograms)
            << routes(Hotkeys::desktopBindings, Clipboard::none, Primary::none, Paste::none, Typing::none)
            << QStringList{"bind a key", "no way to reach the clipboard"};
        // Default facts hold no session, the one case in this table where the hotkeys have no
        // route either. A single notice covers all five services.
        QTest::newRow("no session")
            << DesktopFacts{} << routes(Hotkeys::none, Clipboard::none, Primary::none, Paste::none, Typing::none)
            << QStringList{"no desktop session"};
    }
    void eachServiceTakesTheRouteTheSessionOffers() {
        QFETCH(DesktopFacts, facts);
        QFETCH(DesktopRoutes, expected);
        QFETCH(QStringList, notices);
        DesktopRoutes chosen = DesktopRoutes::choose(facts);
        // The sentences are kept before the fields are emptied, since expected holds routes
        // without text. Wording is then checked by fragment, so rephrasing a notice around its key
        // words breaks no row.
        const QStringList said = chosen.notices;
        chosen.notices.clear();
        chosen.insertNotice.clear();
        QVERIFY2(chosen == expected, qPrintable(chosen.describe()));
        // The count comes first: it catches a surplus sentence and keeps notices[i] in range,
        // because a failed QCOMPARE leaves the function.
        QCOMPARE(said.size(), notices.size());
        for (qsizetype i = 0; i < said.size(); ++i) QVERIFY2(said[i].contains(notices[i]), qPrintable(said[i]));
        // A hold flow that cannot insert says why: in every row the last sentence, never the
        // hotkey bindings, whatever words they use.
        const DesktopRoutes full = DesktopRoutes::choose(facts);
        // Chosen afresh, as insertNotice was emptied in the first result. last() needs a sentence
        // to return, so a row with neither paste nor typing must list at least one notice, with
        // the insert reason at the end.
        if (full.paste == Paste::none && full.typing == Typing::none)
            QCOMPARE(full.cannotInsert(), said.last());
        else
            QVERIFY(full.cannotInsert().isEmpty());
    }

    // The desktop's permission dialog appears at the first paste: the user has read why before.
    void thePortalPasteIsExplainedBeforeItsDialog() {
        const QSet<QString> portal{"org.freedesktop.portal.GlobalShortcuts", "org.freedesktop.portal.RemoteDesktop"};
        const QString summary =
            DesktopRoutes::choose(wayland("KDE", kwinGlobals, allPrograms, {"org.freedesktop.portal.Desktop"}, portal, true))
                .summary();
        QVERIFY2(summary.contains("once your desktop allows it") && summary.contains("shortcut settings"), qPrintable(summary));
        QVERIFY2(summary.contains("asks once per session whether Susso may press keys"), qPrintable(summary));
        // Sway pastes through its virtual keyboard, which brings up no permission dialog, so the
        // warning would only confuse there.
        QVERIFY(!DesktopRoutes::choose(wayland("sway", wlrootsGlobals)).summary().contains("asks once"));
    }

    // What the first-run window says of the routes is in plain words: what works and what to do.
    void theSummaryIsInPlainWords() {
        DesktopFacts x11;
        x11.session = DesktopFacts::Session::x11;
        x11.xtest = true;
        // Copied while xtest is true and then cleared, so the two X11 sessions differ in that one
        // fact.
        DesktopFacts bare = x11;
        bare.xtest = false;
        // Two of these four can paste and two can't, so both the praise and the advice are
        // searched for technical terms. The search is case-sensitive.
        const QList<DesktopFacts> sessions{x11, bare, wayland("sway", wlrootsGlobals, allPrograms),
                                           wayland("KDE", kwinGlobals, allPrograms, {}, {}, true)};
        for (const DesktopFacts& facts : sessions) {
            const QString summary = DesktopRoutes::choose(facts).summary();
            for (const char* jargon : {"XTEST", "X11", "grab", "virtual keyboard", "data-control"})
                QVERIFY2(!summary.contains(QLatin1String(jargon)), qPrintable(summary));
        }
        // Compared whole because nothing is missing in this session: one sentence, with no advice
        // after it.
        QCOMPARE(DesktopRoutes::choose(x11).summary(),
                 QString("On this desktop Susso pastes your words for you with Ctrl+V, and its hotkeys work in every program."));
    }
};

QTEST_APPLESS_MAIN(DesktopRoutesTest)
#include "test_desktop_routes.moc"
