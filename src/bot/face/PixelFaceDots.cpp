/*
 * Turns the two masks into glowing dots on the black backing. For each grid cell renderDots finds
 * the mask pixel that the frame's motion brings there, picks the tint or warm colour by the
 * stronger mask, reduces the strength to thirds and stamps a sprite. A sprite is drawn and blurred
 * on first use and afterwards comes from the cache.
 */
#include "bot/face/PixelFace.h"
#include "bot/face/GaussianBlur.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace PixelFace {

namespace {

struct GlowKey {
    int r, g, b;
    int bucket;  // intensity in fifteenths
    int dotQ;    // dot size in eighths of a pixel
    bool operator==(const GlowKey&) const = default;
};

struct GlowKeyHash {
    size_t operator()(const GlowKey& k) const {
        // Colour components take eight bits each and the bucket, at most 15, takes four, so the
        // dot size starts at bit 28.
        return size_t(k.r) | size_t(k.g) << 8 | size_t(k.b) << 16 | size_t(k.bucket) << 24 | size_t(k.dotQ) << 28;
    }
};

// Filled on first use, never emptied: only a few colours, three intensities and one dot size per
// grid ever occur. Used by one render at a time: the baker serialises its renders.
std::unordered_map<GlowKey, QImage, GlowKeyHash>& glowCache() {
    static std::unordered_map<GlowKey, QImage, GlowKeyHash> cache;
    return cache;
}

int component(double c) { return std::clamp(int(std::lround(c * 255)), 0, 255); }

}  // namespace

QImage glowSprite(const RGBA& base, double inten, double cell, double dot) {
    // The thirds that renderDots passes become buckets 5, 10 and 15.
    const int bucket = std::clamp(int(std::lround(inten * 15)), 0, 15);
    // The key leaves out cell, so dot must stand in a fixed ratio to it, as it does in renderDots
    // (0.74). With 44 columns the dot is 8.61 pixels and dotQ is 69; with 38 it is 9.97 and dotQ
    // is 80.
    const GlowKey key{component(base.r), component(base.g), component(base.b), bucket, int(std::lround(dot * 8))};
    auto& cache = glowCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const double blur = 0.6 * cell;
    // Leaves a margin for the glow on each side. With 44 columns blur is 6.98, so W = ceil(8.61 +
    // 2 × 14) = 37, and the blur's reach of 11 pixels stays inside the margin of about 14.
    const int W = int(std::ceil(dot + 2 * std::ceil(2 * blur)));
    if (W <= 0) return {};

    // The dot's coverage, anti-aliased.
    QImage coverageMask(W, W, QImage::Format_Grayscale8);
    if (coverageMask.isNull()) return {};
    coverageMask.fill(0);
    {
        QPainter p(&coverageMask);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        const double at = (W - dot) / 2;
        square.addRoundedRect(QRectF(at, at, dot, dot), 0.3 * dot, 0.3 * dot);
        p.fillPath(square, Qt::white);
    }
    std::vector<float> cover(size_t(W) * W);
    for (int y = 0; y < W; ++y) {
        const uchar* row = coverageMask.constScanLine(y);
        for (int x = 0; x < W; ++x) cover[size_t(y) * W + x] = row[x] / 255.0f;
    }

    // The glow is the dot's own alpha, blurred, in the base colour at 0.55 of the dot's alpha;
    // the dot is drawn over it.
    const float dotAlpha = bucket / 15.0f;
    const float glowAlpha = dotAlpha * 0.55f;
    // Blurring works in place, so it gets a copy; the sharp cover is still needed for the dot on
    // top.
    std::vector<float> glow = cover;
    // A shadow blur of radius b spreads about two standard deviations: sigma = b / 2.
    gaussianBlur(glow, W, W, blur / 2);

    QImage sprite(W, W, QImage::Format_ARGB32_Premultiplied);
    if (sprite.isNull()) return {};
    const float r = key.r, g = key.g, b = key.b;
    for (int y = 0; y < W; ++y) {
        auto* row = reinterpret_cast<QRgb*>(sprite.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const size_t i = size_t(y) * W + x;
            const float top = cover[i] * dotAlpha;
            // The dot's alpha enters twice, so weak dots lose their glow faster than their body:
            // the factor on the blurred cover is 0.55 at bucket 15 but only about 0.06 at bucket
            // 5.
            const float under = glow[i] * dotAlpha * glowAlpha;
            // Source-over blending: top 0.5 and under 0.2 give 0.5 + 0.2 × 0.5 = 0.6.
            const float a = top + under * (1 - top);
            // The format is premultiplied, so each colour channel is scaled by a and must not
            // exceed the alpha.
            row[x] = qRgba(int(r * a + 0.5f), int(g * a + 0.5f), int(b * a + 0.5f), int(255 * a + 0.5f));
        }
    }
    cache.emplace(key, sprite);
    return sprite;
}

QImage blankCanvas() {
    QImage canvas(canvasSize, canvasSize, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return canvas;
    // A new QImage has undefined pixels, and the rounded backing leaves the corners uncovered.
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath backing;
    backing.addRoundedRect(QRectF(6.144, 6.144, 499.712, 499.712), 153.6, 153.6);
    p.fillPath(backing, Qt::black);
    return canvas;
}

void renderDots(QImage& canvas, std::span<const uint8_t> faceMask, std::span<const uint8_t> warmMask,
                const Motion& motion, int cols, const RGBA& tint, const RGBA& warm) {
    constexpr int S = canvasSize;
    // The masks are indexed without further size checks below, so short ones are turned away here.
    if (cols <= 0 || faceMask.size() < size_t(S) * S || warmMask.size() < size_t(S) * S) return;
    QPainter p(&canvas);
    const double J = double(S) / cols;
    const double dot = 0.74 * J;
    const bool moved = motion.rot != 0 || motion.transX != 0 || motion.transY != 0;
    const double c = std::cos(motion.rot);
    const double s = std::sin(motion.rot);
    for (int N = 0; N < cols; ++N) {
        const double P = J * (N + 0.5);
        double shift = 0;
        // Haze slides a whole row sideways by up to 11 pixels (512 × 0.022, rounded), with
        // neighbouring rows half a radian apart. The shifted Q serves both for reading the mask
        // and for placing the dot.
        if (motion.hazeOn)
            shift = std::round(std::sin(0.5 * N + 2 * std::numbers::pi * motion.hazePhase) * S * 0.022);
        for (int i = 0; i < cols; ++i) {
            const double Q = J * (i + 0.5) + shift;
            double u = Q, v = P;
            // Dots stay on the grid while the face moves beneath them, so the motion is undone to
            // find the pixel to read: the translation is taken off, then the point is turned back
            // about the centre (256, 256). With transX = 10 and no rotation, the dot at Q = 266
            // reads u = 256.
            if (moved) {
                const double a = Q - 256 - motion.transX;
                const double b = P - 256 - motion.transY;
                u = c * a + s * b + 256;
                v = -s * a + c * b + 256;
            }
            const double ut = std::trunc(u), vt = std::trunc(v);
            // Written as a negated range test so that NaN fails it too; the casts to an index need
            // a value in range.
            if (!(ut >= 0 && ut <= S - 1 && vt >= 0 && vt <= S - 1)) continue;
            const size_t at = size_t(vt) * S + size_t(ut);
            const int f = faceMask[at];
            const int w = warmMask[at];
            const RGBA* colour;
            int value;
            // The stronger mask decides the colour, and a tie goes to the tint.
            if (f > 0 && f >= w) {
                colour = &tint;
                value = f;
            } else if (w > 0) {
                colour = &warm;
                value = w;
            } else {
                continue;
            }
            // The cut falls between 68 and 69, which drops the faint rims left by anti-aliasing.
            if (value / 255.0 <= 0.27) continue;
            // Values 69 to 127 become one third, 128 to 212 two thirds, and 213 upwards full
            // strength, which keeps the number of cached sprites small.
            const double inten = std::max(std::round(3.0 * value / 255) / 3, 1.0 / 3);
            const QImage sprite = glowSprite(*colour, inten, J, dot);
            if (sprite.isNull()) continue;
            const int Wd = sprite.width();
            // Centres the sprite on the dot at whole pixels, so that drawing it needs no
            // resampling.
            p.drawImage(QPoint(int(std::lround(Q - Wd / 2.0)), int(std::lround(P - Wd / 2.0))), sprite);
        }
    }
}

}  // namespace PixelFace
