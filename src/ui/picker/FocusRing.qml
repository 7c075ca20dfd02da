import QtQuick
import Susso.Style

// The copper outline around the control that the keyboard has reached. Put one inside any
// focusable item; it follows its parent's shape. Buttons show it only for keyboard focus.
Rectangle {
    property real cornerRadius: Style.buttonRadius
    anchors.fill: parent
    anchors.margins: -2
    radius: cornerRadius + 2
    color: Style.clear
    border.width: 1.5
    border.color: Style.copper
    visible: !!parent && (parent.visualFocus !== undefined ? parent.visualFocus : parent.activeFocus)
    z: 10
}
