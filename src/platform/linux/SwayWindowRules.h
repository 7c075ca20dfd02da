#pragma once

#include <QStringList>

// sway hands the keyboard to every window that appears and keeps a floating window on its own
// workspace. The transcript panel (through XWayland) is meant to float over whatever the user
// works in, on every workspace, without taking the keyboard when it shows: at start Susso gives
// sway the rules a user would otherwise write into its config.
namespace SwayWindowRules {

// The sway commands, one each.
QStringList commands();

// Sends them to the sway of this session ($SWAYSOCK) through swaymsg; false, with the reason
// logged, when sway did not take them.
bool apply();

}  // namespace SwayWindowRules
