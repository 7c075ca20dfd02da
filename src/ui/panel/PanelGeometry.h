#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Where the transcript panel goes and how big it is. Plain arithmetic in screen coordinates
// (origin at the top left), so the rules are checked without a window.
namespace PanelGeometry {

inline constexpr QSize defaultSize{380, 236};
inline constexpr QSize minimumSize{300, 170};
inline constexpr QSize minimumCompactSize{300, 92};
inline constexpr QSize maximumSize{640, 560};
inline constexpr int compactHeight = 92;
inline constexpr int gapToBot = 8;
inline constexpr int screenMargin = 8;
inline constexpr int cornerInsetRight = 24;
inline constexpr int cornerInsetBottom = 80;

struct Screen {
    QRect geometry;   // the whole screen
    QRect available;  // less panels and docks
};

// A remembered size is taken only when it is at least the minimum; then it is capped.
std::optional<QSize> acceptedSize(double width, double height);

// The panel's top-left corner: beside the anchor on the first screen that shows it, else in
// the corner of the primary screen (the first in the list). Nothing when there is no screen.
std::optional<QPoint> position(QSize panel, std::optional<QRect> anchor, const QList<Screen>& screens);

// The frame after collapsing or expanding: same left edge, width and top edge.
QRect resized(const QRect& frame, bool compact, std::optional<QSize> saved);

}  // namespace PanelGeometry
