/*
 * Draws the brows, mouth, blush, tears and overlays for one frame. Sizes and positions are
 * fractions of the mask side S or of the eye radius R, so the shapes scale with the mask. Blush
 * and the darting tongue go to the warm mask, the other shapes to the face mask. Animated overlays
 * keep no state: each derives position, size and opacity from the phases in the motion, so the
 * same motion gives the same picture.
 */
#include "bot/face/FaceCtx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PixelFace {

namespace {

using namespace draw;
constexpr double pi = std::numbers::pi;
// Wraps a phase into 0 up to 1, for negatives too: 1.25 gives 0.25 and -0.25 gives 0.75.
double frac(double x) { return x - std::floor(x); }

// With level ends, the curve reaches half the height of via, so the offsets passed in are twice
// the visible bend.
QPainterPath quad(QPointF from, QPointF via, QPointF to) {
    QPainterPath path(from);
    path.quadTo(via, to);
    return path;
}

}  // namespace

void drawBrow(BrowKind kind, const FaceCtx& ctx, Side side, double x) {
    QPainter& f = ctx.face;
    const double S = ctx.s;
    const double yb = ctx.yb();
    const double e = 0.085 * S;
    const double W = 0.045 * S;
    const bool left = side == Side::left;
    switch (kind) {
    case BrowKind::none: break;
    case BrowKind::flat: line(f, {x - e, yb}, {x + e, yb}, W); break;
    // Peaks 0.03 S above the ends, about 15 pixels on a 512-pixel mask; worried is the same curve
    // turned downwards.
    case BrowKind::raised: stroke(f, quad({x - e, yb}, {x, yb - 0.06 * S}, {x + e, yb}), W); break;
    case BrowKind::worried: stroke(f, quad({x - e, yb}, {x, yb + 0.06 * S}, {x + e, yb}), W); break;
    case BrowKind::angry:
        // The end near the nose is the lower one. The right brow mirrors the x offsets and keeps
        // the y offsets, so the two stay symmetrical.
        if (left) line(f, {x + 0.3 * e, yb + 0.03 * S}, {x - e, yb - 0.02 * S}, W);
        else line(f, {x - 0.3 * e, yb + 0.03 * S}, {x + e, yb - 0.02 * S}, W);
        break;
    case BrowKind::archHigh:
        stroke(f, quad({x - 0.85 * e, yb}, {x, yb - 0.048 * S}, {x + 0.85 * e, yb}), W);
        break;
    case BrowKind::angryV: {
        const double fh = 0.055 * S;
        const double g = 0.2 * e;
        // Runs from high on the outer side to low near the nose, with a bend just past the middle
        // that makes the last stretch steeper.
        if (left) polyline(f, {{x - e, yb - fh}, {x + g, yb - 0.2 * fh}, {x + e, yb + 0.9 * fh}}, W);
        else polyline(f, {{x + e, yb - fh}, {x - g, yb - 0.2 * fh}, {x - e, yb + 0.9 * fh}}, W);
        break;
    }
    case BrowKind::sleek: {
        const double w = 0.03825 * S;
        const double d = 0.018 * S;
        // Slants the other way from angry: the end near the nose sits 2d higher than the outer
        // end.
        if (left) line(f, {x - e, yb + d}, {x + e, yb - d}, w);
        else line(f, {x + e, yb + d}, {x - e, yb - d}, w);
        break;
    }
    }
}

void drawMouth(MouthKind kind, const FaceCtx& ctx) {
    QPainter& f = ctx.face;
    const double S = ctx.s;
    const double mx = ctx.mx();
    const double my = ctx.my();
    const double W = 0.042 * S;
    switch (kind) {
    case MouthKind::none: break;
    case MouthKind::line: line(f, {mx - 0.05 * S, my}, {mx + 0.05 * S, my}, 0.022 * S); break;
    case MouthKind::smile:
        stroke(f, quad({mx - 0.1 * S, my}, {mx, my + 0.1 * S}, {mx + 0.1 * S, my}), 0.024 * S);
        break;
    case MouthKind::smallO: ring(f, mx, my, 0.035 * S, 0.022 * S); break;
    case MouthKind::open: disc(f, mx, my, 0.05 * S); break;
    case MouthKind::wave: {
        QPainterPath path;
        // Three half waves over a width of 0.22 S. As y points down, the line first dips, rises to
        // its crest in the middle at i = 14, and dips again.
        for (int i = 0; i <= 28; ++i) {
            const QPointF pt(mx - 0.11 * S + 0.22 * S * i / 28, my + 0.022 * S * std::sin(3 * pi * i / 28));
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        stroke(f, path, W);
        break;
    }
    case MouthKind::smirk:
        // The right end sits 0.0425 S higher than the left, which makes the smile lopsided.
        stroke(f, quad({mx - 0.1 * S, my + 0.0175 * S}, {mx + 0.02 * S, my + 0.045 * S}, {mx + 0.1 * S, my - 0.025 * S}),
               W);
        break;
    case MouthKind::grin:
        stroke(f, quad({mx - 0.135 * S, my}, {mx, my + 0.06 * S}, {mx + 0.135 * S, my}), W);
        break;
    case MouthKind::pout:
        // The control point lies above the ends, so the mouth bows upwards by 0.0125 S.
        stroke(f, quad({mx - 0.06 * S, my}, {mx, my - 0.025 * S}, {mx + 0.06 * S, my}), 0.0378 * S);
        break;
    case MouthKind::grit:
        // Flat caps keep the bar and the teeth at their exact lengths; round ones would add half a
        // stroke width at each end.
        line(f, {mx - 0.1 * S, my}, {mx + 0.1 * S, my}, W, Qt::FlatCap);
        for (double dx : {-0.06, -0.02, 0.02, 0.06})
            line(f, {mx + dx * S, my - 0.028 * S}, {mx + dx * S, my + 0.028 * S}, 0.0231 * S, Qt::FlatCap);
        break;
    case MouthKind::tongueDart:
        line(f, {mx - 0.045 * S, my}, {mx + 0.045 * S, my}, 0.035 * S);
        // The ellipse reaches from 0.01 S above the mouth line to 0.11 S below it, so no gap opens
        // between them. Where both masks are equally strong, renderDots shows the face colour.
        if (ctx.m.tongueOut) ellipse(ctx.warm, mx, my + 0.05 * S, 0.026 * S, 0.06 * S);
        break;
    }
}

void drawBlush(BlushStyle style, const FaceCtx& ctx) {
    QPainter& w = ctx.warm;
    const double S = ctx.s;
    const double R = ctx.R();
    const double by = ctx.cy() + 0.95 * R;
    // Placed outwards from each eye and near its lower edge, so the cheeks follow the eye spacing.
    for (double bx : {ctx.cxL() - 0.55 * R, ctx.cxR() + 0.55 * R}) {
        switch (style) {
        case BlushStyle::dot: disc(w, bx, by, 0.05 * S); break;
        case BlushStyle::star: star6(w, bx, by, 0.055 * S, 0.022 * S); break;
        case BlushStyle::stripes:
            // Each stripe leans to the right, rising 0.036 S over the same width, so it runs at 45
            // degrees.
            for (double o : {-0.025 * S, 0.0, 0.025 * S})
                line(w, {bx + o - 0.018 * S, by + 0.018 * S}, {bx + o + 0.018 * S, by - 0.018 * S}, 0.018 * S);
            break;
        }
    }
}

// Text other than left, right or both draws nothing.
void drawTears(const QString& which, const FaceCtx& ctx) {
    const bool both = which == u"both";
    const double S = ctx.s;
    const double R = ctx.R();
    const double cy = ctx.cy();
    auto drop = [&](double x) {
        const double xp = x + 0.2 * R;
        disc(ctx.face, xp, cy + 1.05 * R, 0.025 * S);
        // The triangle's base lies on the disc's centre line and is narrower than the disc, so the
        // two merge into one drop with its tip 0.6 R below the eye's centre.
        QPainterPath tri({xp - 0.012 * S, cy + 1.05 * R});
        tri.lineTo(xp, cy + 0.6 * R);
        tri.lineTo(xp + 0.012 * S, cy + 1.05 * R);
        tri.closeSubpath();
        fill(ctx.face, tri);
    };
    if (both || which == u"left") drop(ctx.cxL());
    if (both || which == u"right") drop(ctx.cxR());
}

void drawOverlay(Overlay overlay, const FaceCtx& ctx) {
    QPainter& f = ctx.face;
    const double S = ctx.s;
    const Motion& m = ctx.m;
    switch (overlay) {
    case Overlay::sparkleTrio:
        star6(f, 0.16 * S, 0.2 * S, 0.045 * S, 0.024 * S);
        star6(f, 0.84 * S, 0.18 * S, 0.05 * S, 0.024 * S);
        star6(f, 0.82 * S, 0.78 * S, 0.035 * S, 0.024 * S);
        break;
    case Overlay::angerMark: {
        const QPointF c(0.82 * S, 0.22 * S);
        const double L = 0.055 * S;
        // Four arms leave the centre to the right, down, left and up; the disc then thickens the
        // crossing.
        for (QPointF d : {QPointF(L, 0), QPointF(0, L), QPointF(-L, 0), QPointF(0, -L)})
            line(f, c, c + d, 0.028 * S);
        disc(f, c.x(), c.y(), 0.0154 * S);
        break;
    }
    case Overlay::earsPointed: {
        // An earTick of 1 lowers both ears by 0.04 S, tip and base together.
        const double yE = 0.2 * S + 0.04 * S * m.earTick;
        const double base = yE + 0.08 * S;
        auto ear = [&](double x0, double x1, double xt) {
            QPainterPath tri({x0 * S, base});
            tri.lineTo(x1 * S, base);
            tri.lineTo(xt * S, yE - 0.08 * S);
            tri.closeSubpath();
            fill(f, tri);
        };
        // The two calls mirror each other about 0.5 (0.135 with 0.865, 0.174 with 0.826), and each
        // tip leans outwards from the middle of its base.
        ear(0.135, 0.265, 0.174);
        ear(0.735, 0.865, 0.826);
        break;
    }
    case Overlay::zMarkDrift:
        for (int k = 0; k < 2; ++k) {
            // The two marks run half a cycle apart: at zPhase 0.75 one is at 0.75 and the other
            // has wrapped to 0.25. Each rises 0.2 S while it shrinks and fades, so it is invisible
            // by the time it jumps back to the start.
            const double p = frac(m.zPhase + 0.5 * k);
            const double h = S * (0.045 + 0.02 * (1 - p));
            const double x = 0.76 * S;
            const double y = 0.32 * S - 0.2 * S * p;
            GlyphOpacity o(f, std::clamp(1 - p, 0.0, 1.0));
            polyline(f, {{x - h, y - h}, {x + h, y - h}, {x - h, y + h}, {x + h, y + h}}, 0.024 * S);
        }
        break;
    case Overlay::snowDrift:
        for (int i = 0; i < 7; ++i) {
            // Seven flakes are spread evenly over the fall, so they leave the top one after
            // another.
            const double p = frac(m.snowPhase + i / 7.0);
            // The column depends on i alone, which keeps a flake in its lane between frames; the
            // sine adds a sway of 0.03 S to either side and is zero at both ends of the fall.
            disc(f, S * (0.12 + 0.76 * frac(0.137 * i)) + 0.03 * S * std::sin(2 * pi * p), 0.05 * S + 0.9 * S * p,
                 S * (0.012 + 0.006 * (i % 3)));
        }
        break;
    case Overlay::dewFall: {
        const double R = ctx.R();
        const double cy = ctx.cy();
        // Up to 0.7 the drop hangs at the eye's lower edge and swells from 0.012 S to 0.038 S.
        if (m.dewPhase < 0.7) {
            const double rho = S * (0.012 + 0.026 * m.dewPhase / 0.7);
            disc(f, ctx.cxL(), cy + R, rho);
            disc(f, ctx.cxR(), cy + R, rho);
        } else {
            // The rest of the phase becomes a fall from 0 to 1. At dewPhase 0.85, u is 0.5: the
            // drop is half faded and 0.19 S below the eye's edge.
            const double u = (m.dewPhase - 0.7) / 0.3;
            GlyphOpacity o(f, std::clamp(1 - u, 0.0, 1.0));
            for (double x : {ctx.cxL(), ctx.cxR()})
                ellipse(f, x, cy + R + 0.02 * S + 0.34 * S * u, 0.022 * S, 0.034 * S);
        }
        break;
    }
    case Overlay::shootingStar: {
        // Nothing shows for the first 72 percent of the cycle; the flight fills what remains. At
        // wishPhase 0.86, u is 0.5 and the head is at (0.5 S, 0.22 S).
        if (m.wishPhase <= 0.72) break;
        const double u = (m.wishPhase - 0.72) / 0.28;
        const double hx = S * (0.12 + 0.76 * u);
        const double hy = S * (0.14 + 0.16 * u);
        // The tail is five discs set back along the way the head came, with opacity falling from
        // 0.41 to 0.05.
        for (int i = 1; i <= 5; ++i) {
            GlyphOpacity o(f, std::clamp(0.5 - 0.09 * i, 0.0, 1.0));
            disc(f, hx - 0.05 * S * i, hy - 0.01 * S * i, 0.012 * S);
        }
        QPainterPath star;
        // Ten corners, 36 degrees apart, alternate between the long and the short radius, which
        // gives five points; starting at -90 degrees puts the first one straight up.
        for (int k = 0; k < 10; ++k) {
            const double r = (k % 2 == 0 ? 0.045 : 0.02) * S;
            const double a = -pi / 2 + k * pi / 5;
            const QPointF pt(hx + r * std::cos(a), hy + r * std::sin(a));
            if (k == 0) star.moveTo(pt);
            else star.lineTo(pt);
        }
        star.closeSubpath();
        fill(f, star);
        break;
    }
    case Overlay::seeds:
        for (int i = 0; i < 6; ++i) {
            const double p = frac(m.breezePhase + i / 6.0);
            const double x = 0.08 * S + 0.88 * S * p;
            // Takes one of three lanes, at 0.3, 0.46 and 0.62 of S. Adding i to the sine keeps the
            // seeds from bobbing in unison.
            const double y = S * (0.3 + 0.16 * (i % 3)) - 0.05 * S * std::sin(2 * pi * p + i);
            const double b = 0.03 * S;
            // Full opacity at mid-crossing and 0.2 at either end, which softens the jump when p
            // wraps from the right side to the left.
            GlyphOpacity o(f, std::clamp(1 - 1.6 * std::abs(p - 0.5), 0.0, 1.0));
            disc(f, x, y, 0.012 * S);
            // Three hairs of equal length b trail to the left, against the drift, at 30 degrees
            // down, level and 30 degrees up.
            for (QPointF end : {QPointF(x - 0.866 * b, y + 0.5 * b), QPointF(x - b, y), QPointF(x - 0.866 * b, y - 0.5 * b)})
                line(f, {x, y}, end, 0.006 * S);
        }
        break;
    }
}

}  // namespace PixelFace
