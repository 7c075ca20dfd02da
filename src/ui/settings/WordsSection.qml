import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Susso.Style

// "Words": the words and names the engines should expect, what to write for what is heard,
// and spoken punctuation. Every edit is kept as it is made.
SettingsSection {
    id: section
    required property QtObject words
    title: qsTr("Words")

    Text {
        text: qsTr("Words and names you use, one a line")
        font.pixelSize: Style.labelSize
        color: Style.primary
    }
    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: 96
        Layout.topMargin: -4
        TextArea {
            id: vocabulary
            objectName: "vocabulary"
            text: section.words.vocabulary
            onTextChanged: section.words.vocabulary = text
            placeholderText: "Susso\nAnna Berg\nKubernetes"
            placeholderTextColor: Style.tertiary
            color: Style.primary
            selectionColor: Style.selection
            font.pixelSize: Style.labelSize
            wrapMode: TextEdit.NoWrap
            Accessible.name: qsTr("Words and names you use")
            // Tab moves on to the next control rather than into the list.
            Keys.onTabPressed: vocabulary.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: vocabulary.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            background: Rectangle {
                radius: 5
                color: Style.tint(Style.primary, 0.07)
                border.color: vocabulary.activeFocus ? Style.copper : Style.panelEdge
            }
        }
    }
    Text {
        objectName: "vocabularyNote"
        Layout.fillWidth: true
        Layout.topMargin: -4
        text: section.words.vocabularyNote
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: section.words.vocabularyUnused ? Style.warning : Style.secondary
    }

    Text {
        Layout.topMargin: 4
        text: qsTr("Replacements: what is heard, and what to write instead")
        font.pixelSize: Style.labelSize
        color: Style.primary
    }
    Repeater {
        id: rows
        model: section.words.replacements
        delegate: RowLayout {
            id: row
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 8
            WordsField {
                id: heard
                objectName: "heard" + row.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                placeholderText: "heard"
                text: row.modelData.heard
                onTextEdited: section.words.setReplacement(row.index, heard.text, write.text)
            }
            Text { text: "\u2192"; font.pixelSize: Style.labelSize; color: Style.secondary }
            WordsField {
                id: write
                objectName: "write" + row.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                placeholderText: qsTr("write (empty: leave it out)")
                text: row.modelData.write
                onTextEdited: section.words.setReplacement(row.index, heard.text, write.text)
            }
            KeyButton {
                text: qsTr("Remove")
                Accessible.name: qsTr("Remove the replacement of %1").arg(heard.text)
                onClicked: section.words.removeReplacement(row.index)
            }
        }
    }
    KeyButton {
        id: addRow
        objectName: "addReplacement"
        text: qsTr("Add a replacement")
        onClicked: section.words.addReplacement()
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: -4
        text: qsTr("Whole words only, in any case; written as you type them here. Every engine's words go through them.")
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: Style.secondary
    }

    ColumnLayout {
        Layout.topMargin: 4
        spacing: 2
        Toggle {
            objectName: "formatSpeech"
            text: qsTr("Spoken punctuation and line breaks")
            value: section.words.formatSpeech
            onFlipped: (on) => section.words.formatSpeech = on
        }
        Text {
            Layout.fillWidth: true
            text: section.words.formatNote
            wrapMode: Text.Wrap
            font.pixelSize: Style.smallSize
            color: Style.secondary
        }
    }
}
