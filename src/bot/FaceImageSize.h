#pragma once

#include <QImage>

// How large the face image goes up to the graphics card. The baker draws on a 512-pixel canvas;
// on screen the face plane covers about half the window's side, so at the window's usual size
// most of those pixels would be uploaded and mipmapped only to be averaged away. The image is
// brought down to the smallest power of two that still gives the plane 1.5 texels per pixel.
namespace FaceImageSize {

inline constexpr int smallestSide = 128;
inline constexpr int largestSide = 512;

// The texture side for a bot window whose shorter side is this many device pixels.
int textureSide(int windowDevicePixels);

// The baked face at that side, as straight-alpha RGBA (what the texture takes), averaged over
// the canvas pixels each texel covers. A null image stays null.
QImage fitted(const QImage& face, int side);

}  // namespace FaceImageSize
