/*
 * Decides which clipboard shortcuts suit a window by looking its class name up in two fixed sets,
 * with the ordinary shortcuts as the answer for whatever is in neither.
 */
#include "dictation/TerminalKeys.h"

#include <QSet>

namespace TerminalKeys {

// The sets are built on the first call and kept. A name has to match an entry whole, so a program
// known by several names needs each of them listed, as gnome-terminal and gnome-terminal-server
// are, and each entry must be in lower case or it can never match.
Route routeFor(const QString& windowClass) {
    // Window classes (lower-cased) of terminal emulators that paste with Ctrl+Shift+V.
    static const QSet<QString> shifted{
        QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("kgx"),
        QStringLiteral("org.gnome.console"), QStringLiteral("org.gnome.ptyxis"), QStringLiteral("ptyxis"),
        QStringLiteral("konsole"), QStringLiteral("org.kde.konsole"), QStringLiteral("xfce4-terminal"),
        QStringLiteral("mate-terminal"), QStringLiteral("lxterminal"), QStringLiteral("qterminal"),
        QStringLiteral("terminator"), QStringLiteral("tilix"), QStringLiteral("com.gexperts.tilix"),
        QStringLiteral("kitty"), QStringLiteral("alacritty"), QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("wezterm"), QStringLiteral("foot"), QStringLiteral("footclient"), QStringLiteral("st"),
        QStringLiteral("st-256color"), QStringLiteral("sakura"), QStringLiteral("terminology"),
        QStringLiteral("guake"), QStringLiteral("tilda"), QStringLiteral("yakuake"), QStringLiteral("termite"),
        QStringLiteral("cool-retro-term"), QStringLiteral("deepin-terminal"), QStringLiteral("io.elementary.terminal"),
        QStringLiteral("contour"), QStringLiteral("ghostty"), QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("blackbox"), QStringLiteral("com.raggesilver.blackbox")};
    // Terminals whose only paste is the middle button or Shift+Insert of PRIMARY.
    static const QSet<QString> typed{QStringLiteral("xterm"), QStringLiteral("uxterm"), QStringLiteral("urxvt"),
                                     QStringLiteral("rxvt"), QStringLiteral("rxvt-unicode"), QStringLiteral("aterm"),
                                     QStringLiteral("eterm")};
    // Spaces and capitals don't count: " Kitty " is looked up as "kitty" and gets controlShift.
    const QString name = windowClass.trimmed().toLower();
    if (shifted.contains(name)) return Route::controlShift;
    if (typed.contains(name)) return Route::typeOnly;
    // An empty class, or one in neither set, ends here and is given plain Ctrl+V and Ctrl+C.
    return Route::ordinary;
}

}  // namespace TerminalKeys
