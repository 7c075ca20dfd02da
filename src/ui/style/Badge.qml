import QtQuick
import Susso.Style

// A small tag: tinted text on a capsule of the same tint.
Rectangle {
    id: badge
    property alias text: label.text
    property color tint: Style.copper

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: Style.tint(tint, 0.14)

    Text {
        id: label
        anchors.centerIn: parent
        font.family: Style.family
        font.pixelSize: Style.captionSize
        font.weight: Font.DemiBold
        color: badge.tint
    }
}
