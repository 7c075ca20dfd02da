#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

// Where the bot window may go: its size for a requested one, its default corner, and how much
// of it must stay on the monitor it is on.
namespace PlacementRules {

// The window's side when nothing else was asked for, and the least it shrinks to.
inline constexpr int defaultSide = 130;

// Keeps a window of `size` at least half on `screen`'s full area (the primary's when none).
QPoint clampToVisible(QPoint origin, QSize size, const QScreen* screen);
// The window's size for a requested width and height on a screen with this free area.
QSize resizedTo(double a, double b, QRect available);
// The bottom right corner of `screen`'s free area, a little in from its edges.
QPoint defaultPlace(QSize size, const QScreen* screen);
// Which of `screens` (their geometries) holds `point`; -1 when none does (a monitor that has
// gone away since the point was saved).
qsizetype screenIndexAt(QPoint point, const QList<QRect>& screens);
// The screen holding `point`, else `fallback`, else the primary one.
QScreen* screenAt(QPoint point, QScreen* fallback = nullptr);

}  // namespace PlacementRules
