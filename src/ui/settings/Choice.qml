import QtQuick
import QtQuick.Controls.Basic
import Susso.Style

// A pop-up choice, 200 wide, in the window's look; the arrow keys change it in place.
ComboBox {
    id: control
    implicitWidth: 200
    font.pixelSize: Style.labelSize
    palette.window: Style.panelFill
    palette.base: Style.panelFill
    palette.text: Style.primary
    palette.buttonText: Style.primary
    palette.highlight: Style.selection
    palette.highlightedText: Style.primary
    palette.button: Style.tint(Style.primary, 0.08)
    palette.dark: Style.primary
    palette.light: Style.tint(Style.primary, 0.12)
    Accessible.role: Accessible.ComboBox
    Keys.onReturnPressed: popup.open()

    background: Rectangle {
        radius: Style.buttonRadius
        color: Style.tint(Style.primary, control.down ? 0.16 : 0.08)
        border.color: control.visualFocus ? Style.copper : "transparent"
        border.width: 1.5
    }
}
