import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Susso.Style

// The fields of one server of the user's own: its address, the model (the server's list when
// it offers one, else typed), an optional key, what the server said, and the question asked
// before plain http carries anything off the user's own network.
ColumnLayout {
    id: form
    required property QtObject fields
    property string addressHint: "http://192.168.1.20:8080"
    spacing: 8
    Layout.fillWidth: true

    function apply() { form.fields.apply(address.text, modelBox.editText) }

    component Field: TextField {
        id: input
        Layout.fillWidth: true
        placeholderTextColor: Style.tertiary
        color: Style.primary
        selectionColor: Style.selection
        font.pixelSize: Style.labelSize
        background: Rectangle {
            radius: 5
            color: Style.tint(Style.primary, 0.07)
            border.color: input.activeFocus ? Style.copper : Style.panelEdge
        }
    }
    component Label: Text {
        Layout.preferredWidth: 80
        font.pixelSize: Style.labelSize
        color: Style.primary
    }

    RowLayout {
        spacing: 8
        Label { text: qsTr("Address") }
        Field {
            id: address
            objectName: "serverAddress"
            text: form.fields.baseURL
            placeholderText: form.addressHint
            Accessible.name: qsTr("Server address")
            onAccepted: form.apply()
            onActiveFocusChanged: if (!activeFocus) form.apply()
        }
    }
    RowLayout {
        spacing: 8
        Label { text: qsTr("Model") }
        Choice {
            id: modelBox
            objectName: "serverModel"
            Layout.fillWidth: true
            editable: true
            model: form.fields.models
            editText: form.fields.model
            Accessible.name: qsTr("Model")
            Component.onCompleted: editText = form.fields.model
            onAccepted: form.apply()
            onActivated: (index) => form.fields.apply(address.text, modelBox.textAt(index))
            Connections {
                target: form.fields
                function onStoredChanged() { modelBox.editText = form.fields.model }
                function onModelsChanged() { modelBox.editText = form.fields.model }
            }
        }
    }
    RowLayout {
        spacing: 8
        Label { text: qsTr("Key") }
        Text {
            visible: form.fields.keySaved
            text: qsTr("Saved")
            font.pixelSize: Style.labelSize
            color: Style.positive
        }
        KeyButton {
            visible: form.fields.keySaved
            text: qsTr("Remove")
            Accessible.name: qsTr("Remove the server key")
            onClicked: form.fields.removeKey()
        }
        Field {
            id: key
            objectName: "serverKey"
            visible: !form.fields.keySaved
            echoMode: TextInput.Password
            placeholderText: qsTr("Optional")
            Accessible.name: qsTr("Server key")
            Accessible.passwordEdit: true
            onAccepted: if (form.fields.saveKey(text)) clear()
        }
        KeyButton {
            visible: !form.fields.keySaved
            text: qsTr("Save")
            Accessible.name: qsTr("Save the server key")
            enabled: key.text.trim() !== ""
            onClicked: if (form.fields.saveKey(key.text)) key.clear()
        }
    }
    Text {
        visible: form.fields.keyFailed
        text: qsTr("Keyring refused it")
        font.pixelSize: Style.smallSize
        color: Style.crimson
    }
    RowLayout {
        visible: form.fields.consentQuestion !== ""
        spacing: 8
        Text {
            objectName: "consentQuestion"
            Layout.fillWidth: true
            text: form.fields.consentQuestion
            wrapMode: Text.Wrap
            font.pixelSize: Style.smallSize
            color: Style.warning
        }
        KeyButton {
            text: qsTr("Use it anyway")
            onClicked: form.fields.allowInClear()
        }
    }
    RowLayout {
        spacing: 8
        Text {
            objectName: "serverStatus"
            Layout.fillWidth: true
            visible: form.fields.consentQuestion === "" && text !== ""
            text: form.fields.status
            wrapMode: Text.Wrap
            font.pixelSize: Style.smallSize
            color: form.fields.ready ? Style.positive : Style.secondary
        }
        KeyButton {
            text: qsTr("Check again")
            visible: form.fields.baseURL !== ""
            onClicked: { form.apply(); form.fields.check() }
        }
    }
}
