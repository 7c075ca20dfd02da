import QtQuick
import Susso.Style
import Susso.EnginePicker

// "Microphone allowed" and the like: a tick and a few words in the success colour.
Row {
    property alias text: label.text
    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    CheckMark {
        anchors.verticalCenter: parent.verticalCenter
        size: 14
    }
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        font.family: Style.family
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Style.positive
    }
}
