import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Susso.Style

// "Applications": per program, how dictated words go in and what follows them. Every edit is
// kept as it is made.
SettingsSection {
    id: section
    required property QtObject apps
    title: qsTr("Applications")

    Text {
        Layout.fillWidth: true
        text: qsTr("Rules for the programs you dictate into. A program is named as the desktop names its windows "
                   + "(kitty, firefox, org.gnome.console); the first rule naming it applies. Other programs get "
                   + "a paste with Ctrl+V.")
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: Style.secondary
    }
    Text {
        objectName: "lastProgram"
        visible: section.apps.lastProgram !== ""
        Layout.fillWidth: true
        Layout.topMargin: -4
        text: qsTr("Your last words went to \u201C%1\u201D.").arg(section.apps.lastProgram)
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: Style.secondary
    }
    Text {
        objectName: "appsNote"
        visible: text !== ""
        Layout.fillWidth: true
        text: section.apps.note
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: section.apps.noteWarns ? Style.warning : Style.secondary
    }

    Repeater {
        model: section.apps.rules
        delegate: Rectangle {
            id: rule
            required property var modelData
            required property int index
            // What the switches show: edits to a rule don't rebuild its row.
            property bool trailingSpace: modelData.trailingSpace
            property bool enter: modelData.enter
            Layout.fillWidth: true
            implicitHeight: body.implicitHeight + 20
            radius: 6
            color: Style.tint(Style.primary, 0.04)
            border.color: Style.panelEdge
            opacity: section.apps.rulesApply ? 1 : Style.disabledOpacity

            ColumnLayout {
                id: body
                x: 10
                y: 10
                width: rule.width - 20
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    TextArea {
                        id: names
                        objectName: "apps" + rule.index
                        Layout.fillWidth: true
                        text: rule.modelData.apps
                        onTextChanged: if (activeFocus) section.apps.setApps(rule.index, text)
                        placeholderText: qsTr("Programs, separated by commas")
                        placeholderTextColor: Style.tertiary
                        color: Style.primary
                        selectionColor: Style.selection
                        font.pixelSize: Style.labelSize
                        wrapMode: TextEdit.Wrap
                        Accessible.name: qsTr("Programs of this rule")
                        Keys.onTabPressed: names.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: names.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        background: Rectangle {
                            radius: 5
                            color: Style.tint(Style.primary, 0.07)
                            border.color: names.activeFocus ? Style.copper : Style.panelEdge
                        }
                    }
                    KeyButton {
                        Layout.alignment: Qt.AlignTop
                        text: qsTr("Remove")
                        Accessible.name: qsTr("Remove the rule for %1").arg(names.text)
                        onClicked: section.apps.removeRule(rule.index)
                    }
                }
                RowLayout {
                    spacing: 8
                    Choice {
                        objectName: "insert" + rule.index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        model: section.apps.insertLabels
                        currentIndex: rule.modelData.insert
                        onActivated: (index) => section.apps.setInsert(rule.index, index)
                        Accessible.name: qsTr("How the words go in")
                    }
                    Choice {
                        objectName: "formatting" + rule.index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        model: section.apps.formattingLabels
                        currentIndex: rule.modelData.formatting
                        onActivated: (index) => section.apps.setFormatting(rule.index, index)
                        Accessible.name: qsTr("Spoken punctuation here")
                    }
                }
                RowLayout {
                    spacing: 16
                    Toggle {
                        objectName: "trailingSpace" + rule.index
                        text: qsTr("Space after the words")
                        value: rule.trailingSpace
                        onFlipped: (on) => {
                            section.apps.setTrailingSpace(rule.index, on)
                            rule.trailingSpace = on
                        }
                    }
                    Toggle {
                        objectName: "enter" + rule.index
                        text: qsTr("Enter after the words")
                        value: rule.enter
                        onFlipped: (on) => {
                            section.apps.setEnter(rule.index, on)
                            rule.enter = on
                        }
                    }
                }
            }
        }
    }
    RowLayout {
        spacing: 8
        KeyButton {
            objectName: "addRule"
            text: qsTr("Add a rule")
            onClicked: section.apps.addRule()
        }
        KeyButton {
            objectName: "restoreRules"
            text: qsTr("Restore the terminal rules")
            Accessible.name: qsTr("Replace the rules with the ones Susso comes with")
            onClicked: section.apps.restoreDefaults()
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: -4
        text: qsTr("Space and Enter follow dictated words, not a rewrite. Enter sends the message in most chat programs.")
        wrapMode: Text.Wrap
        font.pixelSize: Style.smallSize
        color: Style.secondary
    }
}
