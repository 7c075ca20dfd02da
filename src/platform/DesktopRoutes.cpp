/*
 * Turns the facts gathered about a session into one route per desktop service, together with the
 * sentences that tell the user what is missing. choose() settles X11 or no session at once; for
 * Wayland it picks hotkeys, then clipboard, then typing and paste, because paste depends on the
 * clipboard already chosen, and it writes the notices last from the finished routes.
 * cannotInsert(), describe() and summary() only read that result. Nothing here talks to the
 * desktop, so equal facts give equal routes.
 */
#include "platform/DesktopRoutes.h"
#include <QCoreApplication>

namespace platform {

namespace {

// Affects only the wording of notices and bindingsOnPressOnly. The routes themselves follow from
// the interfaces, names and programs found, so a desktop that lands in `other` still gets each
// route its facts support.
enum class Family { wlroots, kde, gnome, other };

// The first part that is known decides, compared whole and without regard to case: "ubuntu:GNOME"
// splits into "ubuntu", which matches nothing, and "gnome", which gives Family::gnome. An empty
// string has no parts and gives `other`.
Family familyOf(const QString& desktop) {
    const QStringList parts = desktop.toLower().split(u':', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u"kde") return Family::kde;
        if (part == u"gnome") return Family::gnome;
        if (part == u"sway" || part == u"wlroots" || part == u"hyprland" || part == u"river" || part == u"labwc" ||
            part == u"wayfire")
            return Family::wlroots;
    }
    return Family::other;
}

// These names are looked up by exact, case-sensitive match: the first three among waylandGlobals,
// the mutter one among busNames and the two portal ones among portalInterfaces.
const QString dataControlV1 = QStringLiteral("zwlr_data_control_manager_v1");
const QString dataControlExt = QStringLiteral("ext_data_control_manager_v1");
const QString virtualKeyboard = QStringLiteral("zwp_virtual_keyboard_manager_v1");
const QString mutterRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString shortcutsPortal = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString remoteDesktopPortal = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

// The advice must agree with bindingsOnPressOnly in choose(): the two families flagged there are
// told to bind `toggle`, since a separate release command would never run, while wlroots gets a
// press and release pair.
QString bindingsNotice(Family family) {
    switch (family) {
    case Family::gnome:
        return QCoreApplication::translate("DesktopRoutes", "GNOME keeps global hotkeys to itself: in Settings ▸ Keyboard ▸ Custom Shortcuts, "
                              "add one that runs \"susso toggle pasteDictate\" (press once to start, again to finish).");
    case Family::wlroots:
        return QCoreApplication::translate("DesktopRoutes", "Bind Susso's hotkeys in your compositor, for example in sway: "
                              "bindsym --no-repeat Mod1+space exec susso press pasteDictate and "
                              "bindsym --release Mod1+space exec susso release pasteDictate.");
    case Family::kde:
        return QCoreApplication::translate("DesktopRoutes", "Plasma's custom shortcuts fire on press only: in System Settings ▸ Shortcuts, add a "
                              "command that runs \"susso toggle pasteDictate\" (press once to start, again to finish).");
    // Leaves the switch for the general sentence below, which offers both ways of binding because
    // nothing is known about whether this desktop reports a key's release.
    case Family::other:
        break;
    }
    return QCoreApplication::translate("DesktopRoutes", "Your desktop keeps global hotkeys to itself: bind a key to \"susso press pasteDictate\" "
                          "and its release to \"susso release pasteDictate\" (or one key to \"susso toggle pasteDictate\").");
}

// Said before the desktop's dialog first appears, so that the user knows what it asks.
QString permissionNotice() {
    return QCoreApplication::translate("DesktopRoutes", "Your desktop asks once per session whether Susso may press keys: allow it at the first paste, "
                          "and Susso presses Ctrl+V for you; otherwise the words wait on the clipboard.");
}

}  // namespace

// For example, GNOME on Wayland with mutter's service at version 1 and no portal routes gets
// desktopBindings with bindingsOnPressOnly set, mutterRemoteDesktop for clipboard and paste, no
// primary selection and no typing. Its one notice is the GNOME bindings sentence, and insertNotice
// stays empty.
DesktopRoutes DesktopRoutes::choose(const DesktopFacts& facts) {
    DesktopRoutes routes;
    // Every route keeps its default of none, so the single notice also serves as the reason words
    // can't be inserted.
    if (facts.session == DesktopFacts::Session::none) {
        routes.notices << QCoreApplication::translate("DesktopRoutes", "There is no desktop session here, so Susso can't reach the clipboard or the keyboard.");
        routes.insertNotice = routes.notices.last();
        return routes;
    }
    if (facts.session == DesktopFacts::Session::x11) {
        routes.hotkeys = Hotkeys::x11Grab;
        routes.clipboard = Clipboard::x11;
        routes.primary = Primary::x11;
        // Without XTEST the hotkeys, clipboard and primary selection still work; only the two
        // routes that press keys stay at none.
        if (facts.xtest) {
            routes.paste = Paste::xtest;
            routes.typing = Typing::xtest;
        } else {
            routes.notices << QCoreApplication::translate("DesktopRoutes", "Your display doesn't take keystrokes from other programs, so Susso can't type or "
                                             "paste at the cursor; your words wait in the transcript panel and in history.");
            routes.insertNotice = routes.notices.last();
        }
        return routes;
    }

    const Family family = familyOf(facts.desktop);
    // Either interface will do, but it counts as a clipboard route only together with both helper
    // programs.
    const bool dataControl = facts.waylandGlobals.contains(dataControlV1) || facts.waylandGlobals.contains(dataControlExt);
    const bool wlClipboard = facts.programs.contains(QStringLiteral("wl-copy")) && facts.programs.contains(QStringLiteral("wl-paste"));
    const bool keyboard = facts.waylandGlobals.contains(virtualKeyboard);
    const bool wtype = facts.programs.contains(QStringLiteral("wtype"));
    // Kept apart from `mutter` so that the notices can tell a service that is absent from one that
    // is there with too low a version.
    const bool mutterNamed = facts.busNames.contains(mutterRemoteDesktop);
    const bool mutter = mutterNamed && facts.mutterRemoteDesktopVersion >= mutterRemoteDesktopVersion;
    const bool portalKeys = facts.portalRoutes && facts.portalInterfaces.contains(remoteDesktopPortal);

    // Wherever the portal offers global shortcuts in a version this build speaks, whichever
    // desktop it is: they tell of the press and the release, which the desktop's own key
    // bindings (GNOME's and Plasma's) do not.
    const bool shortcuts = facts.portalRoutes && facts.portalInterfaces.contains(shortcutsPortal) &&
                           facts.globalShortcutsVersion >= globalShortcutsVersion;
    if (shortcuts)
        routes.hotkeys = Hotkeys::shortcutsPortal;
    else
        routes.hotkeys = Hotkeys::desktopBindings;
    routes.bindingsOnPressOnly =
        routes.hotkeys == Hotkeys::desktopBindings && (family == Family::gnome || family == Family::kde);

    // Data control goes first because it also reaches the primary selection; the mutter route
    // leaves `primary` at none.
    if (dataControl && wlClipboard) {
        routes.clipboard = Clipboard::dataControl;
        routes.primary = Primary::dataControl;
    } else if (mutter) {
        routes.clipboard = Clipboard::mutterRemoteDesktop;
    }

    // Typing needs no clipboard, but pasting does: Ctrl+V is useful only once the words can be put
    // there. With the keyboard and wtype but no clipboard route, typing is set and paste stays at
    // none.
    if (keyboard && wtype) {
        routes.typing = Typing::virtualKeyboard;
        if (routes.clipboard == Clipboard::dataControl) routes.paste = Paste::virtualKeyboard;
    }
    // Reached with a clipboard but no virtual keyboard paste. Mutter is preferred to the portal,
    // which brings a permission dialog and so a further notice below.
    if (routes.paste == Paste::none && routes.clipboard != Clipboard::none) {
        if (mutter)
            routes.paste = Paste::mutterRemoteDesktop;
        else if (portalKeys)
            routes.paste = Paste::remoteDesktopPortal;
    }

    // What to set up, most useful first.
    if (routes.hotkeys == Hotkeys::desktopBindings) routes.notices << bindingsNotice(family);
    // No clipboard here means `mutter` was false, so a GNOME session with mutterNamed set can only
    // have too low a version. Missing programs are tested first, as that is something the user can
    // install.
    if (routes.clipboard == Clipboard::none) {
        if (dataControl)
            routes.notices << QCoreApplication::translate("DesktopRoutes", "Install wl-clipboard (wl-copy and wl-paste) so Susso can reach the clipboard.");
        else if (family == Family::gnome && mutterNamed)
            routes.notices << QCoreApplication::translate("DesktopRoutes", "GNOME's remote desktop service is older than Susso can use, so Susso can't "
                                             "reach the clipboard or press keys: your words wait in the transcript panel "
                                             "and in history.");
        else if (family == Family::gnome)
            routes.notices << QCoreApplication::translate("DesktopRoutes", "GNOME's remote desktop service (org.gnome.Mutter.RemoteDesktop) isn't running, "
                                             "so Susso can't reach the clipboard or press keys: your words wait in the "
                                             "transcript panel and in history.");
        else
            routes.notices << QCoreApplication::translate("DesktopRoutes", "Your desktop gives Susso no way to reach the clipboard, so words can't be "
                                             "pasted at the cursor.");
    }
    // Must come directly after the block above, while the last notice is still the clipboard one;
    // the lines below may append others.
    if (routes.clipboard == Clipboard::none) routes.insertNotice = routes.notices.last();
    if (routes.paste == Paste::remoteDesktopPortal) routes.notices << permissionNotice();
    // On sway with wl-clipboard but no wtype and no portal routes, the notices are the bindings
    // sentence and then this one, which becomes insertNotice. If the clipboard is missing too,
    // insertNotice is already filled and keeps that earlier reason.
    if (routes.typing == Typing::none && keyboard && !wtype) {
        routes.notices << QCoreApplication::translate("DesktopRoutes", "Install wtype so Susso can type and paste at the cursor.");
        if (routes.paste == Paste::none && routes.insertNotice.isEmpty()) routes.insertNotice = routes.notices.last();
    } else if (routes.paste == Paste::none && routes.clipboard != Clipboard::none) {
        routes.notices << QCoreApplication::translate("DesktopRoutes", "Your desktop gives Susso no way to press keys, so words can't be pasted at the "
                                         "cursor; they wait on the clipboard for you to paste.");
        if (routes.typing == Typing::none) routes.insertNotice = routes.notices.last();
    }
    return routes;
}

// Empty means that words can be pasted or typed. The routes are asked before insertNotice, since a
// missing clipboard fills that even when typing works.
QString DesktopRoutes::cannotInsert() const {
    if (paste != Paste::none || typing != Typing::none) return {};
    if (!insertNotice.isEmpty()) return insertNotice;
    return QCoreApplication::translate("DesktopRoutes", "Susso can't type or paste at the cursor here.");
}

QString DesktopRoutes::describe() const {
    // Each table is indexed by its enum's value, so its entries must keep the enumerators' order
    // in the header, with "none" last. A new enumerator needs an entry at the same place here and
    // in the tables of summary().
    static const char* hotkeyNames[] = {"X11 grabs", "the shortcuts portal", "desktop bindings", "none"};
    static const char* clipboardNames[] = {"X11", "data-control", "mutter remote desktop", "none"};
    static const char* primaryNames[] = {"X11", "data-control", "none"};
    static const char* pasteNames[] = {"XTEST", "virtual keyboard", "mutter remote desktop", "remote desktop portal", "none"};
    static const char* typingNames[] = {"XTEST", "virtual keyboard", "none"};
    // One arg() call with all five values fills the places in a single pass, so text put in for
    // one is not searched for further markers.
    return QStringLiteral("hotkeys: %1; clipboard: %2; selection: %3; paste: %4; typing: %5")
        .arg(QLatin1String(hotkeyNames[int(hotkeys)]), QLatin1String(clipboardNames[int(clipboard)]),
             QLatin1String(primaryNames[int(primary)]), QLatin1String(pasteNames[int(paste)]),
             QLatin1String(typingNames[int(typing)]));
}

QString DesktopRoutes::summary() const {
    if (paste == Paste::none && typing == Typing::none) return cannotInsert();
    // What works here and what the user does about it, in plain words.
    static const char* pasteWords[] = {QT_TRANSLATE_NOOP("DesktopRoutes", "pastes your words for you with Ctrl+V"),
                                       QT_TRANSLATE_NOOP("DesktopRoutes", "pastes your words for you with Ctrl+V, through wtype"),
                                       QT_TRANSLATE_NOOP("DesktopRoutes", "pastes your words for you through GNOME's remote desktop service"),
                                       QT_TRANSLATE_NOOP("DesktopRoutes", "pastes your words for you once your desktop allows it"), ""};
    static const char* typingWords[] = {QT_TRANSLATE_NOOP("DesktopRoutes", "types your words for you"),
                                        QT_TRANSLATE_NOOP("DesktopRoutes", "types your words for you through wtype"), ""};
    static const char* hotkeyWords[] = {QT_TRANSLATE_NOOP("DesktopRoutes", "its hotkeys work in every program"),
                                        QT_TRANSLATE_NOOP("DesktopRoutes", "its hotkeys are set in your desktop's shortcut settings"),
                                        QT_TRANSLATE_NOOP("DesktopRoutes", "its hotkeys are keys you bind in your desktop's settings"), ""};
    // Paste is described in preference to typing. The return at the top ensures that one of them
    // is set, so the empty last entries are never picked. The tables hold untranslated text that
    // is only marked for translation; looking it up here uses the language in force at each call.
    const QString does = QCoreApplication::translate("DesktopRoutes", paste != Paste::none ? pasteWords[int(paste)] : typingWords[int(typing)]);
    QString words = hotkeys != Hotkeys::none
                        ? QCoreApplication::translate("DesktopRoutes", "On this desktop Susso %1, and %2.")
                              .arg(does, QCoreApplication::translate("DesktopRoutes", hotkeyWords[int(hotkeys)]))
                        : QCoreApplication::translate("DesktopRoutes", "On this desktop Susso %1.").arg(does);
    if (paste == Paste::remoteDesktopPortal) words += u' ' + permissionNotice();
    return words;
}

}  // namespace platform
