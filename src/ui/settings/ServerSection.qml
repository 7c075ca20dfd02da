import QtQuick
import QtQuick.Layouts
import Susso.Style

// "Your server" under the engine picker, while it is the chosen engine: where the Whisper
// server listens and how to reach it.
ColumnLayout {
    id: section
    required property QtObject fields
    spacing: 6
    Layout.fillWidth: true

    Text {
        Layout.fillWidth: true
        text: qsTr("Your server speaks OpenAI's transcription API, like whisper.cpp's own server.")
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: Style.secondary
    }
    ServerFieldsForm {
        fields: section.fields
        addressHint: "http://192.168.1.20:8080"
    }
}
