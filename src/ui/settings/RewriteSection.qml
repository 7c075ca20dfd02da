import QtQuick
import QtQuick.Layouts
import Susso.Style

// "Rewrite": the model that rewrites the selection and tidies the words, OpenAI's (with the key
// above) or one on a server of the user's own that speaks OpenAI's chat API.
SettingsSection {
    id: section
    required property QtObject fields
    title: qsTr("Rewrite")

    RowLayout {
        spacing: 10
        Text { text: qsTr("Model from"); font.pixelSize: Style.labelSize; color: Style.primary; Layout.fillWidth: true }
        Choice {
            objectName: "rewriteProvider"
            model: ["OpenAI", qsTr("Your server")]
            currentIndex: section.fields.useServer ? 1 : 0
            onActivated: (index) => section.fields.useServer = index === 1
            Accessible.name: qsTr("Rewrite model from")
        }
    }
    Text {
        visible: !section.fields.useServer
        Layout.fillWidth: true
        text: qsTr("Rewriting and tidying use your OpenAI key.")
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: Style.secondary
    }
    ServerFieldsForm {
        visible: section.fields.useServer
        fields: section.fields
        addressHint: "http://127.0.0.1:11434"
    }
}
