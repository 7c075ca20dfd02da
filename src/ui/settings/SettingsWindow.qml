import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Susso.Style
import Susso.EnginePicker

// "Susso Settings": its sections in one scrolling column. Every control is reached with Tab;
// the view scrolls to whatever takes the focus.
Rectangle {
    id: root
    required property QtObject controller
    required property QtObject picker
    required property QtObject words
    required property QtObject apps
    required property QtObject server
    required property QtObject rewrite
    required property QtObject holds
    readonly property var hotkeys: controller.hotkeys
    color: Style.panelFill
    implicitWidth: 560
    implicitHeight: 620

    // Escape or Ctrl+W puts the window away (it keeps its state for the next open).
    Shortcut {
        sequences: [StandardKey.Close, "Escape"]
        onActivated: root.Window.window.close()
    }

    // Keep the focused control in sight.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            if (!item || item === flick) return
            let parentItem = item
            while (parentItem && parentItem !== flick.contentItem) parentItem = parentItem.parent
            if (!parentItem) return
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            const bottom = top + item.height
            if (top - 12 < flick.contentY)
                flick.contentY = Math.max(0, top - 12)
            else if (bottom + 12 > flick.contentY + flick.height)
                flick.contentY = Math.min(flick.contentHeight - flick.height, bottom + 12 - flick.height)
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 44
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        ColumnLayout {
            id: column
            x: 22
            y: 22
            width: flick.width - 44
            spacing: 22

            // The other windows, for desktops where no tray icon offers them.
            RowLayout {
                spacing: 8
                KeyButton {
                    objectName: "openHistory"
                    text: qsTr("History")
                    onClicked: root.controller.openHistory()
                }
                KeyButton {
                    objectName: "openTranscript"
                    text: qsTr("Show transcript")
                    onClicked: root.controller.openTranscript()
                }
            }

            SettingsSection {
                title: qsTr("Transcription")

                EnginePicker {
                    objectName: "enginePicker"
                    Layout.fillWidth: true
                    picker: root.picker
                }
                ServerSection {
                    visible: root.controller.engine === "own-server"
                    fields: root.server
                }

                RowLayout {
                    spacing: 10
                    Text { text: qsTr("Words come back"); font.pixelSize: Style.labelSize; color: Style.primary; Layout.fillWidth: true }
                    Choice {
                        objectName: "listenMode"
                        model: root.controller.listenModeLabels
                        currentIndex: root.controller.listenModeIndex
                        onActivated: (index) => root.controller.listenModeIndex = index
                        Accessible.name: qsTr("Words come back")
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: -6
                    text: root.controller.listenNote
                    wrapMode: Text.Wrap
                    font.pixelSize: Style.smallSize
                    color: root.controller.listenNoteWarning ? Style.warning : Style.secondary
                }

                RowLayout {
                    spacing: 10
                    Text { text: qsTr("Language"); font.pixelSize: Style.labelSize; color: Style.primary; Layout.fillWidth: true }
                    Choice {
                        objectName: "language"
                        model: [qsTr("English"), qsTr("Detect automatically")]
                        currentIndex: root.controller.languageIndex
                        onActivated: (index) => root.controller.languageIndex = index
                        Accessible.name: qsTr("Language")
                    }
                }

                ColumnLayout {
                    spacing: 2
                    Toggle {
                        objectName: "tidy"
                        text: qsTr("Tidy the words")
                        value: root.controller.tidy
                        enabled: root.controller.tidyEnabled
                        onFlipped: (on) => root.controller.tidy = on
                    }
                    Text {
                        text: root.controller.tidyCaption
                        font.pixelSize: Style.smallSize
                        color: Style.secondary
                    }
                }
            }

            WordsSection { words: root.words }

            AppsSection { apps: root.apps }

            SettingsSection {
                title: qsTr("Keys")
                KeyField { controller: root.controller; key: 0; title: "ElevenLabs"; placeholder: "sk_…" }
                KeyField { controller: root.controller; key: 1; title: "OpenAI"; placeholder: "sk-…" }
                Text {
                    text: qsTr("Your keys stay in your keyring. We never see them.")
                    font.pixelSize: Style.smallSize
                    color: Style.secondary
                }
            }

            RewriteSection { fields: root.rewrite }

            SettingsSection {
                title: qsTr("Hotkeys")
                HotkeyRow { recorder: root.hotkeys[0]; title: qsTr("Listen on or off") }
                HotkeyRow { recorder: root.hotkeys[1]; title: qsTr("Show the transcript") }
                HotkeyRow { recorder: root.hotkeys[2]; title: qsTr("Hold to dictate at the cursor") }
                HotkeyRow {
                    recorder: root.hotkeys[3]
                    title: qsTr("Hold to rewrite the selection")
                    note: root.controller.rewriteNote
                    enabled: root.controller.rewriteReady
                    opacity: enabled ? 1 : 0.45
                }
                HotkeyRow { recorder: root.hotkeys[4]; title: qsTr("Paste the last transcript") }
                RowLayout {
                    spacing: 10
                    Text {
                        text: qsTr("Escape during a hold")
                        font.pixelSize: Style.labelSize
                        color: Style.primary
                        Layout.fillWidth: true
                    }
                    Choice {
                        objectName: "cancelKey"
                        model: [qsTr("Does nothing"), qsTr("Drops the take"), qsTr("Drops it when pressed twice")]
                        currentIndex: root.holds.cancelKeyIndex
                        onActivated: (index) => root.holds.cancelKeyIndex = index
                        Accessible.name: qsTr("Escape during a hold")
                    }
                }
                Text {
                    objectName: "cancelNote"
                    visible: text !== ""
                    Layout.fillWidth: true
                    Layout.topMargin: -6
                    text: root.holds.cancelNote
                    wrapMode: Text.Wrap
                    font.pixelSize: Style.smallSize
                    color: Style.secondary
                }
                Toggle {
                    objectName: "holdCaption"
                    text: qsTr("Show the words as you speak while you hold")
                    value: root.holds.caption
                    onFlipped: (on) => root.holds.caption = on
                }
                RowLayout {
                    visible: !root.controller.accessibilityTrusted
                    Layout.topMargin: -2
                    spacing: 8
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Dictate and rewrite need permission to type for you.")
                        wrapMode: Text.Wrap
                        font.pixelSize: Style.smallSize
                        color: Style.secondary
                    }
                    KeyButton {
                        text: qsTr("Allow")
                        Accessible.name: qsTr("Allow typing for you")
                        onClicked: root.controller.allowTyping()
                    }
                }
            }

            SoundsSection { holds: root.holds }

            SettingsSection {
                title: qsTr("Bot")
                ColumnLayout {
                    spacing: 8
                    Toggle {
                        objectName: "showOnDesktop"
                        text: qsTr("Show on desktop")
                        value: root.controller.botVisible
                        onFlipped: (on) => root.controller.botVisible = on
                    }
                    Toggle {
                        objectName: "launchAtLogin"
                        text: qsTr("Launch at login")
                        value: root.controller.launchAtLogin
                        onFlipped: (on) => root.controller.launchAtLogin = on
                    }
                    Text {
                        objectName: "loginError"
                        visible: root.controller.loginError !== ""
                        Layout.fillWidth: true
                        text: root.controller.loginError
                        wrapMode: Text.Wrap
                        font.pixelSize: Style.smallSize
                        color: Style.crimson
                    }
                    ColumnLayout {
                        Layout.topMargin: 2
                        spacing: 3
                        Repeater {
                            model: [
                                [qsTr("Tap the bot"), qsTr("starts and stops listening.")],
                                [qsTr("Double-tap the bot"), qsTr("copies the words; it blinks to say it did.")],
                                [qsTr("Drag the bot"), qsTr("moves it. Its corner resizes it.")],
                                [qsTr("The panel"), qsTr("collapses to a bar with Ctrl+M or its collapse button.")]
                            ]
                            delegate: Text {
                                required property var modelData
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                textFormat: Text.StyledText
                                font.pixelSize: Style.smallSize
                                color: Style.tertiary
                                text: "<font color='" + Style.secondary + "'><b>" + modelData[0] + "</b></font> " + modelData[1]
                            }
                        }
                    }
                }
            }

            SettingsSection {
                title: qsTr("About")
                Text {
                    text: root.controller.versionText
                    font.pixelSize: Style.labelSize
                    color: Style.primary
                }
                RowLayout {
                    spacing: 8
                    KeyButton {
                        text: qsTr("Check for updates")
                        enabled: root.controller.canCheckForUpdates
                        onClicked: root.controller.checkForUpdates()
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: root.controller.updateStatus !== ""
                        text: root.controller.updateStatus
                        wrapMode: Text.Wrap
                        font.pixelSize: Style.smallSize
                        color: Style.secondary
                    }
                }
            }
        }
    }
}
