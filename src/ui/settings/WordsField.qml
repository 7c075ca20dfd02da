import QtQuick
import QtQuick.Controls.Basic
import Susso.Style

// A one-line text field in the window's look.
TextField {
    id: field
    placeholderTextColor: Style.tertiary
    color: Style.primary
    selectionColor: Style.selection
    font.pixelSize: Style.labelSize
    Accessible.name: placeholderText
    background: Rectangle {
        radius: 5
        color: Style.tint(Style.primary, 0.07)
        border.color: field.activeFocus ? Style.copper : Style.panelEdge
    }
}
