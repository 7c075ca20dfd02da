import QtQuick
import Susso.Style

// A quiet button that takes the keyboard: Tab reaches it, Space or Return presses it, and a
// copper frame shows when it has focus.
QuietButton {
    id: button
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: Style.buttonRadius + 2
        color: "transparent"
        border.color: Style.copper
        border.width: 1.5
        visible: button.activeFocus
    }
}
