import QtQuick
import QtQuick.Templates as T
import Susso.Style

// A button drawn as bare text or a bare glyph, reachable with Tab and pressed with Space or
// Return.
T.Button {
    id: control
    property string glyph: ""
    property color tint: Style.secondary

    focusPolicy: Qt.StrongFocus
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    opacity: down ? 0.7 : 1
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: control.glyph ? 12 : label.implicitWidth
        implicitHeight: control.glyph ? 12 : label.implicitHeight
        Text {
            id: label
            anchors.centerIn: parent
            visible: !control.glyph
            text: control.text
            font.family: Style.family
            font.pixelSize: 11
            color: control.tint
        }
        Glyph {
            anchors.centerIn: parent
            visible: !!control.glyph
            name: control.glyph
            size: 12
            color: control.tint
        }
    }
    background: Item {}

    FocusRing { cornerRadius: 4 }
}
