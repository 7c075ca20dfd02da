#pragma once

#include <QStringList>

// `susso press NAME`, `release NAME`, `toggle NAME`, `cancel`: hands the hotkey to the
// running Susso, for desktops whose own key bindings call Susso.
int runHotkeyCommand(const QString& verb, const QStringList& args);
