#include "bot/PlacementRules.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace PlacementRules {

QPoint clampToVisible(QPoint origin, QSize size, const QScreen* screen) {
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return origin;
    const QRect s = screen->geometry();
    const int x = std::min(std::max(origin.x(), s.left() - size.width() / 2), s.left() + s.width() - size.width() / 2);
    const int y = std::min(std::max(origin.y(), s.top() - size.height() / 2), s.top() + s.height() - size.height() / 2);
    return {x, y};
}

qsizetype screenIndexAt(QPoint point, const QList<QRect>& screens) {
    for (qsizetype i = 0; i < screens.size(); ++i)
        if (screens[i].contains(point)) return i;
    return -1;
}

QScreen* screenAt(QPoint point, QScreen* fallback) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> geometries;
    for (const QScreen* screen : screens) geometries << screen->geometry();
    if (const qsizetype index = screenIndexAt(point, geometries); index >= 0) return screens[index];
    return fallback ? fallback : QGuiApplication::primaryScreen();
}

QPoint defaultPlace(QSize size, const QScreen* screen) {
    if (!screen) return {0, 0};
    const QRect v = screen->availableGeometry();
    // 28 in from the right edge, 80 up from the bottom of the free area.
    return {v.left() + v.width() - size.width() - 28, v.top() + v.height() - 80 - size.height()};
}

// The larger side asked for, between the least and 90 % of the free height (1400 at most); the
// taller the window, the narrower it grows, and it never covers more than 60 % of the free area.
QSize resizedTo(double a, double b, QRect available) {
    const double maxH = std::min(available.height() * 0.9, 1400.0);
    double h = std::min(maxH, std::max(double(defaultSide), std::max(a, b)));
    const double t = maxH - defaultSide >= 1 ? (h - defaultSide) / (maxH - defaultSide) : h - defaultSide;
    const double f = std::clamp(t, 0.0, 1.0);
    double w = h * (1 - 0.32 * f * f * (3 - 2 * f));
    const double cap = 0.6 * available.width() * available.height();
    if (h * w > cap) {
        const double k = std::sqrt(cap / (h * w));
        h *= k;
        w *= k;
    }
    return {int(std::lround(w)), int(std::lround(h))};
}

}  // namespace PlacementRules
