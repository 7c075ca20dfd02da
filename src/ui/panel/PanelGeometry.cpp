/*
 * Checks a remembered panel size, places the panel near its anchor or in a corner, and works out
 * its frame when collapsed, all without state.
 */
#include "ui/panel/PanelGeometry.h"

#include <algorithm>

namespace PanelGeometry {

std::optional<QSize> acceptedSize(double width, double height) {
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (!(width >= minimumSize.width() && height >= minimumSize.height())) return std::nullopt;
    return QSize(int(std::min(width, double(maximumSize.width()))), int(std::min(height, double(maximumSize.height()))));
}

std::optional<QPoint> position(QSize panel, std::optional<QRect> anchor, const QList<Screen>& screens) {
    if (anchor && anchor->isEmpty()) anchor.reset();
    const Screen* screen = nullptr;
    if (anchor)
        for (const Screen& candidate : screens)
            if (candidate.geometry.intersects(*anchor)) {
                screen = &candidate;
                break;
            }
    // An anchor that is on no screen still sets x and y below, and the clamps pull the result onto
    // this one.
    if (!screen && !screens.isEmpty()) screen = &screens.first();
    if (!screen) return std::nullopt;

    const QRect v = screen->available;
    const int w = panel.width();
    const int h = panel.height();
    const int right = v.x() + v.width();
    const int bottom = v.y() + v.height();

    int x = anchor ? anchor->x() + anchor->width() / 2 - w / 2 : right - w - cornerInsetRight;
    // The left margin is applied last, so it wins when the panel is too wide.
    x = std::max(std::min(x, right - w - screenMargin), v.x() + screenMargin);

    int y;
    if (!anchor) {
        y = bottom - cornerInsetBottom - h;
    } else {
        y = anchor->y() + anchor->height() + gapToBot;
        // With bottom 1040, an anchor at y 1000 of height 30 and h 236, below would end at 1274,
        // so y becomes 756.
        if (y + h > bottom - screenMargin) y = anchor->y() - gapToBot - h;
    }
    y = std::max(std::min(y, bottom - h - screenMargin), v.y() + screenMargin);
    return QPoint(x, y);
}

QRect resized(const QRect& frame, bool compact, std::optional<QSize> saved) {
    const int height = compact ? compactHeight : (saved ? saved->height() : defaultSize.height());
    return QRect(frame.x(), frame.y(), frame.width(), height);
}

}  // namespace PanelGeometry
