import QtQuick
import Susso.Style

// The engines to choose from, one row each, and under them the computer this runs on. Give it
// an EnginePickerModel as `picker`; it changes only the model's selection.
Column {
    id: root
    required property var picker

    spacing: 6
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Speech-to-text engines")

    Repeater {
        model: root.picker
        delegate: EngineRow {
            width: root.width
            picker: root.picker
        }
    }

    Text {
        objectName: "footer"
        width: root.width
        topPadding: 2
        text: root.picker ? root.picker.footer : ""
        horizontalAlignment: Text.AlignLeft
        font.family: Style.family
        font.pixelSize: 11
        color: Style.tertiary
    }
}
