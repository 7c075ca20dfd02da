#pragma once

#include "bot/face/PixelFace.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

// What every glyph draws with: the two masks, the mask size, the recipe, the motion and the
// grid size, plus the face layout they all place themselves by.
namespace PixelFace {

struct FaceCtx {
    QPainter& face;
    QPainter& warm;
    double s;
    const Recipe& rc;
    const Motion& m;
    int cols;

    double R() const { return 0.18 * s * rc.eyeScale; }
    double cxL() const { return (0.5 - 0.235 * rc.eyeSpread) * s; }
    double cxR() const { return (0.5 + 0.235 * rc.eyeSpread) * s; }
    double cy() const { return 0.44 * s; }
    double yb() const { return cy() - R() - 0.05 * s; }
    double mx() const { return 0.5 * s; }
    double my() const { return cy() + R() + 0.16 * s; }
    double K() const { return cols > 0 ? s / cols : s; }
};

// Drawing vocabulary: white unless a colour is given; black cuts a hole into the same mask.
namespace draw {
inline const QColor white{255, 255, 255};
inline const QColor black{0, 0, 0};

void disc(QPainter& p, double x, double y, double r, const QColor& c = white);
void ellipse(QPainter& p, double x, double y, double a, double b, const QColor& c = white);
void ring(QPainter& p, double x, double y, double r, double w);
void stroke(QPainter& p, const QPainterPath& path, double w, Qt::PenCapStyle cap = Qt::RoundCap);
void line(QPainter& p, QPointF a, QPointF b, double w, Qt::PenCapStyle cap = Qt::RoundCap);
void polyline(QPainter& p, std::initializer_list<QPointF> points, double w);
void fill(QPainter& p, QPainterPath path, const QColor& c = white);
void rect(QPainter& p, double cx, double cy, double w, double h, const QColor& c = white);
// Three strokes through (x, y) at 0°, 60° and 120°, each reaching r either side.
void star6(QPainter& p, double x, double y, double r, double w);
}  // namespace draw

// Replaces the painter's opacity for one glyph and puts the old one back afterwards.
class GlyphOpacity {
public:
    GlyphOpacity(QPainter& p, double opacity) : p_(p), old_(p.opacity()) { p.setOpacity(opacity); }
    ~GlyphOpacity() { p_.setOpacity(old_); }
    GlyphOpacity(const GlyphOpacity&) = delete;
    GlyphOpacity& operator=(const GlyphOpacity&) = delete;

private:
    QPainter& p_;
    double old_;
};

void dispatchEye(EyeKind kind, const FaceCtx& ctx, Side side, double cx, double cy);
void drawBrow(BrowKind kind, const FaceCtx& ctx, Side side, double x);
void drawMouth(MouthKind kind, const FaceCtx& ctx);
void drawBlush(BlushStyle style, const FaceCtx& ctx);
void drawOverlay(Overlay overlay, const FaceCtx& ctx);
void drawTears(const QString& which, const FaceCtx& ctx);

}  // namespace PixelFace
