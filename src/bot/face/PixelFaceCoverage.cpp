/*
 * Paints the features of one frame into two grey masks, one for the tint colour and one for the
 * warm colour. The coverage function opens a painter on both scratch images, bundles them with the
 * recipe and motion in a context, and draws eyes, brows, mouth, blush, overlay and tears in that
 * order, later shapes painting over earlier ones. Finishing copies the pixels out, so the scratch
 * images can serve the next call.
 */
#include "bot/face/FaceCtx.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace PixelFace {

namespace {

// One reusable grey mask: 8 bits per pixel, origin top-left, y downwards.
class GrayScratch {
public:
    static std::unique_ptr<GrayScratch> create(int S) {
        auto scratch = std::unique_ptr<GrayScratch>(new GrayScratch(S));
        if (scratch->image_.isNull()) return nullptr;
        return scratch;
    }

    int size() const { return S_; }

    // Clears the mask and opens a painter with white fill and stroke and round caps and joins.
    QPainter& begin() {
        image_.fill(0);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(QPen(draw::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(draw::white);
        return painter_;
    }

    std::vector<uint8_t> finish() {
        // The painter has to let go of the image before its pixels are read and before the next
        // begin.
        painter_.end();
        std::vector<uint8_t> out(size_t(S_) * S_);
        // Copied row by row because QImage pads each line to a multiple of four bytes: with S =
        // 510 a line takes 512.
        for (int y = 0; y < S_; ++y) std::memcpy(out.data() + size_t(y) * S_, image_.constScanLine(y), S_);
        return out;
    }

private:
    explicit GrayScratch(int S) : S_(S), image_(S, S, QImage::Format_Grayscale8) {}
    int S_;
    QImage image_;
    // Declared after image_ so that it is destroyed first, while the image it may still be
    // attached to exists.
    QPainter painter_;
};

// Used by one render at a time: the baker serialises its renders.
std::unique_ptr<GrayScratch> faceScratch;
std::unique_ptr<GrayScratch> warmScratch;
bool scratchFails = false;

void drawOneEye(const FaceCtx& ctx, Side side, double cx, bool blink) {
    const Motion& m = ctx.m;
    const bool left = side == Side::left;
    const std::optional<EyeKind> override = left ? m.overrideL : m.overrideR;
    const EyeKind kind = resolveEye(override.value_or(ctx.rc.eye), side);
    const QPointF d = left ? m.glitchL + m.jitterL : m.glitchR + m.jitterR;
    const double scale = left ? m.scaleL : m.scaleR;
    const double alpha = std::clamp(left ? m.alphaL : m.alphaR, 0.0, 1.0);
    const double cy = ctx.cy();
    // Scales about the eye's own centre, then shifts by d: at scale 1.2 a point 10 pixels right of
    // cx lands at cx + d.x() + 12. Both painters get the same transform, since an eye may draw on
    // either.
    for (QPainter* p : {&ctx.face, &ctx.warm}) {
        p->save();
        p->translate(cx + d.x(), cy + d.y());
        p->scale(scale, scale);
        p->translate(-cx, -cy);
        p->setOpacity(alpha);
    }
    // A blink swaps only the shape; offset, scale and opacity still apply.
    dispatchEye(blink ? EyeKind::closed : kind, ctx, side, cx, cy);
    ctx.face.restore();
    ctx.warm.restore();
}

}  // namespace

void setScratchCreationFailsForTesting(bool fails) {
    scratchFails = fails;
    // Dropping the existing masks forces the next coverage call through creation, where the flag
    // is read.
    faceScratch.reset();
    warmScratch.reset();
}

Masks coverage(const Recipe& recipe, const Motion& motion, bool blink, bool talk, int S, int cols) {
    if (!faceScratch || !warmScratch || faceScratch->size() != S || warmScratch->size() != S) {
        faceScratch = scratchFails ? nullptr : GrayScratch::create(S);
        warmScratch = scratchFails ? nullptr : GrayScratch::create(S);
        if (!faceScratch || !warmScratch) {
            // Both masks go, so the next call tries again; the caller gets blank masks of the
            // expected size, which yield no dots.
            faceScratch.reset();
            warmScratch.reset();
            const size_t n = size_t(std::max(S, 0)) * std::max(S, 0);
            return {std::vector<uint8_t>(n, 0), std::vector<uint8_t>(n, 0)};
        }
    }

    QPainter& facePainter = faceScratch->begin();
    QPainter& warmPainter = warmScratch->begin();
    const FaceCtx ctx{facePainter, warmPainter, double(S), recipe, motion, cols};

    drawOneEye(ctx, Side::left, ctx.cxL(), blink);
    drawOneEye(ctx, Side::right, ctx.cxR(), blink);

    if (!blink) {
        // An override of none hides the recipe's brow, as value_or looks only at whether an
        // override is set.
        const BrowKind brow = motion.overrideBrow.value_or(recipe.brow);
        if (brow != BrowKind::none) {
            drawBrow(brow, ctx, Side::left, ctx.cxL());
            drawBrow(brow, ctx, Side::right, ctx.cxR());
        }
    }

    // An override wins over talking, and talking wins over the recipe's mouth.
    drawMouth(motion.overrideMouth.value_or(talk ? MouthKind::open : recipe.mouth), ctx);

    if (recipe.blush) drawBlush(recipe.blushStyle, ctx);

    const std::optional<Overlay> overlay = motion.overrideOverlay ? motion.overrideOverlay : recipe.overlay;
    if (overlay && motion.overlayAlpha > 0.01) {
        if (motion.overlayAlpha < 1) {
            GlyphOpacity faceAlpha(facePainter, motion.overlayAlpha);
            GlyphOpacity warmAlpha(warmPainter, motion.overlayAlpha);
            drawOverlay(*overlay, ctx);
        } else {
            drawOverlay(*overlay, ctx);
        }
    }

    if (recipe.tear) drawTears(*recipe.tear, ctx);

    return {faceScratch->finish(), warmScratch->finish()};
}

}  // namespace PixelFace
