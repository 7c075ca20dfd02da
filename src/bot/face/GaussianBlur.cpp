/*
 * Builds a normalised one-dimensional kernel from sigma and applies it along the rows into a
 * scratch plane, then down the columns back into the caller's plane.
 */
#include "bot/face/GaussianBlur.h"

#include <cmath>

namespace PixelFace {

void gaussianBlur(std::vector<float>& plane, int width, int height, double sigma) {
    if (sigma <= 0 || width <= 0 || height <= 0) return;
    // Sigma 1.5 gives ceil(4.5) = 5, hence 11 weights.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int k = -radius; k <= radius; ++k) {
        const float v = float(std::exp(-(k * k) / (2 * sigma * sigma)));
        kernel[k + radius] = v;
        sum += v;
    }
    // Dividing by the full sum keeps flat areas at their level; near an edge the skipped weights
    // are not made up for, so values drop.
    for (float& v : kernel) v /= sum;

    // The row pass needs its own output, because later pixels still read the unblurred neighbours
    // on their left.
    std::vector<float> tmp(plane.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        const float* row = plane.data() + size_t(y) * width;
        float* out = tmp.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int xs = x + k;
                if (xs >= 0 && xs < width) acc += row[xs] * kernel[k + radius];
            }
            out[x] = acc;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int ys = y + k;
                if (ys >= 0 && ys < height) acc += tmp[size_t(ys) * width + x] * kernel[k + radius];
            }
            plane[size_t(y) * width + x] = acc;
        }
    }
}

}  // namespace PixelFace
