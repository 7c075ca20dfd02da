import QtQuick
import QtQuick.Layouts
import Susso.Style

// One global hotkey: its title (and a note) on the left, the recorder on the right. Pressing
// the recorder listens for the next key combination; Escape cancels, Backspace clears.
RowLayout {
    id: row
    required property QtObject recorder
    required property string title
    property string note: ""
    Layout.fillWidth: true
    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 1
        // The title fills the row's width, so that the recorders line up on the right edge.
        Text { Layout.fillWidth: true; text: row.title; font.pixelSize: Style.labelSize; color: Style.primary }
        Text {
            visible: row.note !== ""
            Layout.fillWidth: true
            text: row.note
            font.pixelSize: Style.smallSize
            color: Style.secondary
        }
        Text {
            objectName: "hotkeyError"
            visible: row.recorder.error !== ""
            Layout.fillWidth: true
            text: row.recorder.error
            wrapMode: Text.Wrap
            font.pixelSize: Style.smallSize
            color: Style.crimson
        }
    }

    KeyButton {
        visible: !row.recorder.isDefault && !row.recorder.recording
        text: qsTr("Default")
        Accessible.name: qsTr("Put back the default for %1").arg(row.title)
        onClicked: row.recorder.resetToDefault()
    }

    KeyButton {
        id: recorderButton
        objectName: row.recorder.name + "Recorder"
        Layout.preferredWidth: 150
        text: row.recorder.recording ? qsTr("Press keys…") : (row.recorder.shortcutText || qsTr("None"))
        Accessible.name: qsTr("%1 shortcut, %2").arg(row.title).arg(text)
        Accessible.description: qsTr("Press to record a new shortcut")
        background: Rectangle {
            radius: Style.buttonRadius
            color: row.recorder.recording ? Style.tint(Style.copper, 0.3) : Style.tint(Style.primary, recorderButton.down ? 0.16 : 0.08)
            border.color: row.recorder.recording ? Style.copper : "transparent"
        }
        onClicked: row.recorder.recording ? row.recorder.cancelRecording() : row.recorder.startRecording()
        onActiveFocusChanged: if (!activeFocus && row.recorder.recording) row.recorder.cancelRecording()
        // While recording, every key goes to the recorder, Tab and Space included.
        Keys.priority: Keys.BeforeItem
        Keys.onPressed: (event) => {
            if (!row.recorder.recording) return
            event.accepted = row.recorder.keyPressed(event.key, event.modifiers) || true
        }
        Keys.onShortcutOverride: (event) => { event.accepted = row.recorder.recording }
    }
}
