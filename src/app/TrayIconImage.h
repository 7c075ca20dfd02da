#pragma once

#include <QImage>

// The tray icon: a small robot head with a halo. `image` is black and drawn as a mask the
// tray may tint; `liveImage` is red with a recording dot. Each is drawn once and kept.
namespace TrayIconImage {
inline constexpr int size = 18;
const QImage& image();
const QImage& liveImage();
// Draws one of them at a scale (2 gives a 36 × 36 image for dense screens).
QImage draw(bool live, qreal scale = 1.0);
}
