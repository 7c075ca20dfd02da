import QtQuick
import QtQuick.Templates as T
import Susso.Style

// A short help text that appears over a control after a moment of hovering.
T.ToolTip {
    id: tip
    delay: 600
    x: (parent ? (parent.width - width) / 2 : 0)
    y: -height - 6
    padding: 6
    horizontalPadding: 8
    closePolicy: T.Popup.NoAutoClose
    margins: 4  // kept inside the window

    contentItem: Text {
        text: tip.text
        font.family: Style.family
        font.pixelSize: Style.smallSize
        color: Style.primary
    }
    background: Rectangle {
        radius: Style.smallRowRadius
        color: Style.tooltipFill
        border.color: Style.panelEdge
    }
}
