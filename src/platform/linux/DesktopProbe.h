#pragma once

#include "platform/DesktopRoutes.h"

#include <QDBusConnection>

// What this session offers, read from the environment, the compositor, the session bus and
// the PATH.
platform::DesktopFacts probeDesktop();
// What the desktop portal on `bus` offers: its interfaces and the version of its global
// shortcuts.
void probePortal(platform::DesktopFacts& facts, QDBusConnection bus);
