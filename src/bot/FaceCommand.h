#pragma once

#include "bot/face/PixelFaceBaker.h"

#include <QImage>
#include <QStringList>

// `susso face`: one face, or a contact sheet of every mood, rendered to a PNG.
int runFaceCommand(const QStringList& args);

// Every mood, one row each, at four instants of its animation (0, 0.3, 0.6 and 0.85 of its
// period), drawn from `base` (its face and t are set per tile) and scaled to tiles of `tile`
// pixels; the 22 rows stand in two blocks side by side.
QImage renderFaceSheet(const FaceBakeInput& base, int tile);
