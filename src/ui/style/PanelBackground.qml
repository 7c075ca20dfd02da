import QtQuick
import Susso.Style

// The dark, slightly translucent material behind a floating panel, with a hairline edge.
Rectangle {
    radius: Style.panelRadius
    color: Style.panelFill
    border.width: 1
    border.color: Style.panelEdge
}
