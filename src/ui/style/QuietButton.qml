import QtQuick
import QtQuick.Templates as T
import Susso.Style

// The secondary action: the label on a faint plate that darkens while pressed. Shows a glyph
// instead of text when `glyph` is set.
T.Button {
    id: control
    property string glyph: ""
    property string help: ""

    focusPolicy: Qt.NoFocus
    horizontalPadding: 10
    verticalPadding: 5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, label.implicitHeight) + topPadding + bottomPadding
    opacity: enabled ? 1 : Style.disabledOpacity

    Text { id: label; visible: false; text: "M"; font.pixelSize: Style.labelSize }

    contentItem: Item {
        implicitWidth: control.glyph ? 10 : text.implicitWidth
        implicitHeight: text.implicitHeight
        Text {
            id: text
            anchors.centerIn: parent
            visible: !control.glyph
            text: control.text
            font.family: Style.family
            font.pixelSize: Style.labelSize
            font.weight: Font.Medium
            color: Style.primary
        }
        Glyph {
            anchors.centerIn: parent
            visible: !!control.glyph
            name: control.glyph
            size: 10
            color: Style.primary
        }
    }
    background: Rectangle {
        objectName: "plate"
        radius: Style.buttonRadius
        color: Style.tint(Style.primary, control.down ? 0.16 : 0.08)
    }

    HoverHandler { id: hover }
    HelpTip { objectName: "help"; visible: hover.hovered && control.help !== ""; text: control.help }
}
