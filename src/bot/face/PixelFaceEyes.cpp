/*
 * Supplies the drawing primitives shared by the feature painters and the shapes of the eyes built
 * from them. White paint adds coverage to a mask and black paint takes it away, so pupils, lids
 * and glints are cut by drawing black after the white shape. The eye sizes are multiples of R
 * around the given centre, with y growing downwards. Only the flame and lantern cases paint on the
 * warm mask.
 */
#include "bot/face/FaceCtx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PixelFace {

namespace draw {

void disc(QPainter& p, double x, double y, double r, const QColor& c) { ellipse(p, x, y, r, r, c); }

void ellipse(QPainter& p, double x, double y, double a, double b, const QColor& c) {
    // The pen and brush set here stay on the painter; stroke and fill bring their own, so they are
    // not affected.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), a, b);
}

// The width straddles the radius: the band runs from r - w/2 to r + w/2.
void ring(QPainter& p, double x, double y, double r, double w) {
    QPainterPath path;
    path.addEllipse(QPointF(x, y), r, r);
    stroke(p, path, w);
}

void stroke(QPainter& p, const QPainterPath& path, double w, Qt::PenCapStyle cap) {
    p.strokePath(path, QPen(QBrush(white), w, Qt::SolidLine, cap, Qt::RoundJoin));
}

void line(QPainter& p, QPointF a, QPointF b, double w, Qt::PenCapStyle cap) {
    QPainterPath path(a);
    path.lineTo(b);
    stroke(p, path, w, cap);
}

void polyline(QPainter& p, std::initializer_list<QPointF> points, double w) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        // Without the moveTo, a QPainterPath would start its first segment at (0, 0).
        if (first) path.moveTo(pt);
        else path.lineTo(pt);
        first = false;
    }
    stroke(p, path, w);
}

void fill(QPainter& p, QPainterPath path, const QColor& c) {
    // With the winding rule, overlapping parts that run the same way stay filled instead of
    // cancelling into holes. The path is taken by value, so the caller's fill rule is unchanged.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path, c);
}

void rect(QPainter& p, double cx, double cy, double w, double h, const QColor& c) {
    p.fillRect(QRectF(cx - w / 2, cy - h / 2, w, h), c);
}

void star6(QPainter& p, double x, double y, double r, double w) {
    // Three full lines through the centre, 60 degrees apart, make the six arms.
    for (int k = 0; k < 3; ++k) {
        const double a = k * std::numbers::pi / 3;
        const QPointF d(r * std::cos(a), r * std::sin(a));
        line(p, QPointF(x, y) - d, QPointF(x, y) + d, w);
    }
}

}  // namespace draw

namespace {

using namespace draw;
constexpr double pi = std::numbers::pi;

// The dark pupil hole of round eyes, moved a whole grid cell at a time.
void catchlight(const FaceCtx& ctx, double cx, double cy, double r) {
    if (!ctx.rc.catchlight) return;
    const double K = ctx.K();
    const QPointF pupil = ctx.m.pupil;
    // Rounding to whole multiples of K makes the hole jump from cell to cell instead of changing
    // dot strengths halfway. With r = 80, pupil x = 0.5 and K = 12, the offset of 16 becomes 12.
    const double x = cx + K * std::round(r * (pupil.x() - 0.1) * 0.5 / K);
    // Subtracted because the pupil's y points up while the painter's points down.
    const double y = cy - K * std::round(r * (pupil.y() + 0.15) * 0.5 / K);
    disc(ctx.face, x, y, 0.39 * r, black);
}

// Here h is the reach along each axis, so an arm extends h × √2 from the centre before its round
// cap.
void crossEye(QPainter& p, double cx, double cy, double h, double w) {
    line(p, {cx - h, cy - h}, {cx + h, cy + h}, w);
    line(p, {cx + h, cy - h}, {cx - h, cy + h}, w);
}

void tiltOval(QPainter& p, double cx, double cy, double R, double angle) {
    p.save();
    p.translate(cx, cy);
    // QPainter::rotate takes degrees, and positive angles turn clockwise on screen: 0.28 radians
    // is about 16 degrees.
    p.rotate(angle * 180 / pi);
    ellipse(p, 0, 0, 1.1 * R, 0.55 * R);
    p.restore();
}

}  // namespace

void dispatchEye(EyeKind kind, const FaceCtx& ctx, Side side, double cx, double cy) {
    QPainter& f = ctx.face;
    const double R = ctx.R();
    switch (kind) {
    case EyeKind::round:
        disc(f, cx, cy, R);
        catchlight(ctx, cx, cy, R);
        break;
    case EyeKind::wide:
        disc(f, cx, cy, 1.12 * R);
        catchlight(ctx, cx, cy, 1.12 * R);
        break;
    case EyeKind::closed: {
        QPainterPath path({cx - 0.95 * R, cy});
        // A quadratic curve between level ends goes half as far as its control point, so the lid
        // sags by 0.225 R.
        path.quadTo({cx, cy + 0.45 * R}, {cx + 0.95 * R, cy});
        stroke(f, path, 0.3 * R);
        break;
    }
    case EyeKind::lidded:
        disc(f, cx, cy, R);
        catchlight(ctx, cx, cy, R);
        // The lid is a black disc whose lower edge sits at cy - 0.85 R + 1.3 R = cy + 0.45 R,
        // leaving a sliver at the bottom of the eye. It must come last, or the white disc would
        // cover it.
        disc(f, cx, cy - 0.85 * R, 1.3 * R, black);
        break;
    case EyeKind::arcUp: {
        QPainterPath path({cx - R, cy + 0.3 * R});
        // The ends lie 0.3 R below the centre and the top of the arc 0.3 R above it, midway
        // between ends and control point.
        path.quadTo({cx, cy - 0.9 * R}, {cx + R, cy + 0.3 * R});
        stroke(f, path, 0.4 * R);
        break;
    }
    case EyeKind::xEye: crossEye(f, cx, cy, 0.85 * R, 0.42 * R); break;
    case EyeKind::xClose: crossEye(f, cx, cy, 0.55 * R, 0.36 * R); break;
    case EyeKind::slot:
        rect(f, cx, cy, 1.4 * R, 0.55 * R);
        if (ctx.m.glintX) {
            // Maps 0 to the bar's left end, 0.5 to its middle and 1 to its right end; the clamp
            // keeps the glint from leaving the bar.
            const double gx = cx - 0.7 * R + 1.4 * R * std::clamp(*ctx.m.glintX, 0.0, 1.0);
            rect(f, gx, cy, 0.16 * R, 0.55 * R, black);
        }
        break;
    case EyeKind::recDot: disc(f, cx, cy, R * ctx.m.dotR); break;
    case EyeKind::crescent: {
        QPainterPath path({cx - R, cy});
        // The upper edge rises to 0.525 R above the centre, and the way back dips 0.125 R below
        // it, which closes the outline at its starting point.
        path.quadTo({cx, cy - 1.05 * R}, {cx + R, cy});
        path.quadTo({cx, cy + 0.25 * R}, {cx - R, cy});
        fill(f, path);
        break;
    }
    case EyeKind::check:
        polyline(f, {{cx - 0.665 * R, cy}, {cx - 0.1425 * R, cy + 0.5225 * R}, {cx + 0.7125 * R, cy - 0.5225 * R}},
                 0.36 * R);
        break;
    case EyeKind::barVPupil:
        disc(f, cx, cy, R);
        // The bar is shorter than the disc, so 0.28 R of white remains above and below it.
        rect(f, cx, cy, 0.32 * R, 1.44 * R, black);
        break;
    case EyeKind::tiltOvalL: tiltOval(f, cx, cy, R, -0.28); break;
    case EyeKind::tiltOvalR: tiltOval(f, cx, cy, R, 0.28); break;
    case EyeKind::flameEye: {
        // Flicker stretches the height alone. At 1 the tip stands 1.25 R above the centre and the
        // base 0.775 R below; the width stays put.
        const double h = (side == Side::left ? ctx.m.flickerL : ctx.m.flickerR) * 1.25 * R;
        const double w = 0.58 * R;
        QPainterPath path({cx, cy - h});
        path.cubicTo({cx + 1.15 * w, cy - 0.3 * h}, {cx + w, cy + 0.55 * h}, {cx, cy + 0.62 * h});
        path.cubicTo({cx - w, cy + 0.55 * h}, {cx - 1.15 * w, cy - 0.3 * h}, {cx, cy - h});
        fill(ctx.warm, path);
        break;
    }
    case EyeKind::crystalEye: {
        f.save();
        f.translate(cx, cy);
        // The phase counts whole turns: 0.25 rotates by 90 degrees.
        f.rotate(360 * ctx.m.crystalRot);
        // Six full lines at 30-degree steps give twelve arms.
        for (int k = 0; k < 6; ++k) {
            const double a = k * pi / 6;
            const QPointF d(0.95 * R * std::cos(a), 0.95 * R * std::sin(a));
            line(f, -d, d, 0.2 * R);
        }
        f.restore();
        disc(f, cx, cy, 0.16 * R);
        break;
    }
    case EyeKind::lanternEye: {
        QPainter& w = ctx.warm;
        {
            // Glow 0 still leaves half opacity and glow 1 gives full, so the core never goes dark.
            // The block ends this opacity object before the ring's own is made.
            GlyphOpacity o(w, std::clamp(0.5 * ctx.m.lanternGlow + 0.5, 0.0, 1.0));
            disc(w, cx, cy, 0.5 * R);
        }
        GlyphOpacity o(w, 0.55);
        ring(w, cx, cy, 0.9 * R, 0.16 * R);
        break;
    }
    case EyeKind::galaxyEye: {
        f.save();
        f.translate(cx, cy);
        f.rotate(360 * ctx.m.spinPhase);
        QPainterPath path;
        // The spiral makes 1.6 turns in 72 steps of 8 degrees, its radius growing in step with the
        // angle: halfway, at j = 36, it has turned 288 degrees and reached 0.475 R.
        for (int j = 0; j <= 72; ++j) {
            const double theta = 3.2 * pi * j / 72;
            const double r = 0.95 * R * theta / (3.2 * pi);
            const QPointF pt(r * std::cos(theta), r * std::sin(theta));
            if (j == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        stroke(f, path, 0.26 * R);
        f.restore();
        disc(f, cx, cy, 0.2 * R);
        break;
    }
    case EyeKind::squintL:
        // The point faces left here and right in squintR.
        polyline(f, {{cx + 0.7 * R, cy - 0.7 * R}, {cx - 0.7 * R, cy}, {cx + 0.7 * R, cy + 0.7 * R}}, 0.36 * R);
        break;
    case EyeKind::squintR:
        polyline(f, {{cx - 0.7 * R, cy - 0.7 * R}, {cx + 0.7 * R, cy}, {cx - 0.7 * R, cy + 0.7 * R}}, 0.36 * R);
        break;
    // Needs resolveEye to return some other kind for foxEyes, or the call would recurse without
    // end.
    case EyeKind::foxEyes: dispatchEye(resolveEye(kind, side), ctx, side, cx, cy); break;
    }
}

}  // namespace PixelFace
