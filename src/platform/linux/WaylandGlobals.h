#pragma once

#include <QSet>
#include <QString>

// The interface names of the globals the Wayland compositor offers (WAYLAND_DISPLAY), or
// nothing when there is no compositor to ask.
QSet<QString> waylandGlobals();
