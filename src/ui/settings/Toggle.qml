import QtQuick
import QtQuick.Controls.Basic
import Susso.Style

// A labelled switch in the window's look; Space or Return flips it. It shows `value` and
// reports the user's flips through `flipped`; the owner decides, so a refused change
// springs back.
Switch {
    id: control
    property bool value: false
    signal flipped(bool on)
    checked: value
    onToggled: {
        flipped(checked)
        checked = Qt.binding(() => control.value)
    }
    font.pixelSize: Style.labelSize
    spacing: 8
    padding: 2
    opacity: enabled ? 1 : Style.disabledOpacity
    Accessible.name: text
    Keys.onReturnPressed: { toggle(); toggled() }

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 32
        implicitHeight: 18
        radius: 9
        color: control.checked ? Style.copper : Style.tint(Style.primary, 0.18)
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: Style.primary
            Behavior on x { NumberAnimation { duration: 90 } }
        }
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
        text: control.text
        font: control.font
        color: Style.primary
    }

    // The keyboard's place: a copper frame around switch and label.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: Style.buttonRadius
        color: "transparent"
        border.color: Style.copper
        border.width: 1.5
        visible: control.visualFocus
    }
}
