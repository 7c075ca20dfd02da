#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the caption of a hold goes beside the bot. Plain arithmetic in screen coordinates
// (origin at the top left), so the rule is checked without a window.
namespace CaptionGeometry {

inline constexpr QSize size{360, 36};
inline constexpr int gapToBot = 6;

// Centred under the bot's frame, or over it where the screen ends below; always inside the
// screen's available area.
QPoint besideBot(QSize caption, const QRect& bot, const QRect& available);

}  // namespace CaptionGeometry
