#include "bot/FaceImageSize.h"

namespace FaceImageSize {

namespace {
// The face plane's share of the window's side, measured on the default scene, and the texels
// wanted per screen pixel so that trilinear filtering never magnifies.
constexpr double planeShare = 0.53;
constexpr double texelsPerPixel = 1.5;
}  // namespace

int textureSide(int windowDevicePixels) {
    const double wanted = windowDevicePixels * planeShare * texelsPerPixel;
    int side = smallestSide;
    while (side < largestSide && side < wanted) side *= 2;
    return side;
}

QImage fitted(const QImage& face, int side) {
    if (face.isNull()) return face;
    QImage out = face.width() > side || face.height() > side
                     ? face.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : face;
    return out.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace FaceImageSize
