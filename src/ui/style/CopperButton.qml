import QtQuick
import QtQuick.Templates as T
import Susso.Style

// The primary action: dark label on a filled copper (or crimson) plate.
T.Button {
    id: control
    property color tint: Style.copper

    focusPolicy: Qt.NoFocus
    horizontalPadding: 12
    verticalPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: enabled ? 1 : Style.disabledOpacity

    contentItem: Text {
        text: control.text
        font.family: Style.family
        font.pixelSize: Style.labelSize
        font.weight: Font.DemiBold
        color: Style.onAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        objectName: "plate"
        radius: Style.buttonRadius
        color: Style.tint(control.tint, control.down ? 0.75 : 1)
    }
}
