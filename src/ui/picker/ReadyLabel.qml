import QtQuick
import Susso.Style

// "Ready", with its tick, in the success colour.
Row {
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Ready")

    CheckMark {
        anchors.verticalCenter: parent.verticalCenter
        size: 11
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Ready")
        font.family: Style.family
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Style.positive
    }
}
