/*
 * Paints the robot head in an 18-unit square at whatever pixel scale is asked for, and keeps one
 * plain and one live copy at scale 2. The order of painting matters: the eyes are cut out of the
 * finished body, and the recording dot goes on last.
 */
#include "app/TrayIconImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The drawing is given in coordinates whose origin is the bottom-left corner.
QRectF fromBottomLeft(qreal x, qreal y, qreal w, qreal h) {
    // Qt's y axis runs downwards, so the box is flipped: the neck, at y 10.5 and 2 high, gets its
    // top at 18 - 10.5 - 2 = 5.5.
    return QRectF(x, TrayIconImage::size - y - h, w, h);
}

}  // namespace

namespace TrayIconImage {

QImage draw(bool live, qreal scale) {
    const int pixels = qRound(size * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // A scale that rounds to no pixels gives a null image, on which no painter can start.
    if (!p.isActive()) {
        image.setDevicePixelRatio(scale);
        return image;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    const QColor ink = live ? QColor::fromRgbF(0.7f, 0.13f, 0.13f, 1.0f) : QColor(Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);

    QPainterPath body;
    body.addRoundedRect(fromBottomLeft(3, 1.5, 12, 9), 2.5, 2.5);
    p.drawPath(body);
    p.drawRect(fromBottomLeft(8.5, 10.5, 1, 2));  // neck

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.3));
    p.drawEllipse(fromBottomLeft(3.5, 12, 11, 3.2));  // halo

    // Punch the eyes out of the body.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // DestinationOut erases by the brush's opacity; its colour has no effect.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.drawEllipse(fromBottomLeft(6, 4.5, 2, 2));
    p.drawEllipse(fromBottomLeft(10, 4.5, 2, 2));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    if (live) {
        p.setBrush(QColor::fromRgbF(0.95f, 0.21f, 0.21f, 1.0f));
        p.drawEllipse(fromBottomLeft(12.6, 12.6, 5, 5));  // recording dot
    }
    p.end();
    // Set only after painting, since the painter would otherwise apply the ratio on top of
    // `scale`.
    image.setDevicePixelRatio(scale);
    return image;
}

const QImage& image() {
    static const QImage plain = draw(false, 2.0);
    return plain;
}

const QImage& liveImage() {
    static const QImage live = draw(true, 2.0);
    return live;
}

}  // namespace TrayIconImage
