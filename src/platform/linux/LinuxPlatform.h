#pragma once

#include "platform/Desktop.h"

// The Linux implementation of every desktop service the program uses, chosen by the routes
// this session offers. Let it go before the application object: some services hold Qt objects.
platform::Desktop linuxDesktop();
