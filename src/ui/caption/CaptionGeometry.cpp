/*
 * Tries below the bot, then above it, and clamps the result into the available area.
 */
#include "ui/caption/CaptionGeometry.h"

#include <algorithm>

namespace CaptionGeometry {

QPoint besideBot(QSize caption, const QRect& bot, const QRect& available) {
    int x = bot.x() + bot.width() / 2 - caption.width() / 2;
    int y = bot.bottom() + 1 + gapToBot;
    if (y + caption.height() > available.bottom() + 1) y = bot.top() - gapToBot - caption.height();
    // A caption 360 wide in an area 300 wide starts at its left edge: std::max keeps clamp's upper
    // bound from falling below the lower.
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - caption.width()));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - caption.height()));
    return {x, y};
}

}  // namespace CaptionGeometry
