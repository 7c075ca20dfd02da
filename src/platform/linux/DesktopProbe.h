#pragma once

#include "platform/DesktopRoutes.h"

// What this session offers, read from the environment, the compositor, the session bus and
// the PATH.
platform::DesktopFacts probeDesktop();
