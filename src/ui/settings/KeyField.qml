import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Susso.Style

// One API key: "Saved" with a way to remove it, or a hidden field to type it in. The key goes
// straight to the keyring; the field never keeps it once saved.
ColumnLayout {
    id: row
    required property QtObject controller
    required property int key
    required property string title
    required property string placeholder
    readonly property bool saved: key === 1 ? controller.openAISaved : controller.elevenLabsSaved
    readonly property bool failed: key === 1 ? controller.openAIFailed : controller.elevenLabsFailed
    spacing: 4
    Layout.fillWidth: true

    function save() {
        if (!row.controller.canSave(field.text)) return
        if (row.controller.saveKey(row.key, field.text)) field.clear()
    }

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Text {
            Layout.preferredWidth: 80
            text: row.title
            font.pixelSize: Style.labelSize
            color: Style.primary
        }
        Text {
            visible: row.saved
            text: qsTr("Saved")
            font.pixelSize: Style.labelSize
            color: Style.positive
        }
        KeyButton {
            visible: row.saved
            text: qsTr("Remove")
            Accessible.name: qsTr("Remove the %1 key").arg(row.title)
            onClicked: row.controller.removeKey(row.key)
        }
        TextField {
            id: field
            objectName: row.title.toLowerCase() + "Key"
            visible: !row.saved
            Layout.fillWidth: true
            echoMode: TextInput.Password
            placeholderText: row.placeholder
            placeholderTextColor: Style.tertiary
            color: Style.primary
            selectionColor: Style.selection
            font.pixelSize: Style.labelSize
            Accessible.name: qsTr("%1 key").arg(row.title)
            Accessible.passwordEdit: true
            onAccepted: row.save()
            background: Rectangle {
                radius: 5
                color: Style.tint(Style.primary, 0.07)
                border.color: field.activeFocus ? Style.copper : Style.panelEdge
            }
        }
        KeyButton {
            visible: !row.saved
            text: qsTr("Save")
            Accessible.name: qsTr("Save the %1 key").arg(row.title)
            enabled: row.controller.canSave(field.text)
            onClicked: row.save()
        }
    }
    Text {
        visible: row.failed
        text: qsTr("Keyring refused it")
        font.pixelSize: Style.smallSize
        color: Style.crimson
    }
}
