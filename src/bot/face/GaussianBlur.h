#pragma once

#include <vector>

namespace PixelFace {

// Blurs a width × height plane in place with a separable Gaussian of the given standard
// deviation (in pixels), reaching three deviations; what falls off the edge is lost, as with a
// shadow clipped to its image.
void gaussianBlur(std::vector<float>& plane, int width, int height, double sigma);

}  // namespace PixelFace
