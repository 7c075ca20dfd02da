import QtQuick
import QtQuick.Controls.Basic
import Susso.Style
import Susso.EnginePicker

// "Welcome to Susso": the microphone, typing into other programs, and the engine, one step at
// a time. Tab reaches every control; Return on the last step is "Done".
Rectangle {
    id: root
    required property QtObject controller
    color: Style.panelFill
    implicitWidth: 520
    implicitHeight: 470

    FocusScope {
        id: scope
        anchors.fill: parent
        anchors.margins: 24
        focus: true

        Keys.onReturnPressed: if (root.controller.step === 2) root.controller.done()
        Keys.onEnterPressed: if (root.controller.step === 2) root.controller.done()

        // The dots and "Step 1 of 3".
        Item {
            id: header
            width: parent.width
            height: stepText.implicitHeight
            StepDots {
                anchors.verticalCenter: parent.verticalCenter
                step: root.controller.step
            }
            Text {
                id: stepText
                objectName: "stepText"
                anchors.right: parent.right
                text: root.controller.stepText
                font.family: Style.family
                font.pixelSize: 11
                color: Style.secondary
            }
        }

        Item {
            id: content
            anchors.top: header.bottom
            anchors.topMargin: 18
            anchors.bottom: footer.top
            anchors.bottomMargin: 14
            width: parent.width

            // Step 1: the microphone.
            Column {
                objectName: "microphoneStep"
                visible: root.controller.step === 0
                width: parent.width
                spacing: 12

                Illustration { name: "mic" }
                Text {
                    text: qsTr("Let Susso hear you")
                    font.family: Style.family
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Style.primary
                }
                Text {
                    width: parent.width
                    text: qsTr("Susso opens the microphone only while you ask it to listen: a tap on the bot, or a hotkey.")
                    wrapMode: Text.WordWrap
                    font.family: Style.family
                    font.pixelSize: 13
                    color: Style.secondary
                }
                StatusLine {
                    objectName: "microphoneAllowed"
                    visible: root.controller.micStatus === "allowed"
                    text: qsTr("Microphone allowed")
                }
                Text {
                    visible: root.controller.micStatus === "denied"
                    text: qsTr("The microphone is turned off for Susso.")
                    font.family: Style.family
                    font.pixelSize: 13
                    color: Style.primary
                }
                QuietButton {
                    objectName: "openSoundSettings"
                    visible: root.controller.micStatus === "denied"
                    text: qsTr("Open sound settings")
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    onClicked: root.controller.openSoundSettings()
                    FocusRing {}
                }
                CopperButton {
                    objectName: "allowMicrophone"
                    visible: root.controller.micStatus === "unknown"
                    text: qsTr("Allow microphone")
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    onClicked: root.controller.requestMicrophone()
                    FocusRing {}
                }
            }

            // Step 2: typing into other programs.
            Column {
                objectName: "typingStep"
                visible: root.controller.step === 1
                width: parent.width
                spacing: 12

                Illustration { name: "cursor" }
                Text {
                    text: qsTr("Let it type for you")
                    font.family: Style.family
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Style.primary
                }
                Text {
                    width: parent.width
                    text: root.controller.typingText
                    wrapMode: Text.WordWrap
                    font.family: Style.family
                    font.pixelSize: 13
                    color: Style.secondary
                }
                StatusLine {
                    objectName: "typingAllowed"
                    visible: root.controller.typingAllowed
                    text: qsTr("Typing allowed")
                }
                CopperButton {
                    objectName: "openTypingSettings"
                    visible: !root.controller.typingAllowed
                    text: qsTr("How to let Susso type")
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    onClicked: root.controller.openTypingSettings()
                    FocusRing {}
                }

                // The route this desktop gives, and one live try of it into our own field.
                Text {
                    objectName: "routeText"
                    width: parent.width
                    visible: text !== ""
                    text: root.controller.routeText
                    wrapMode: Text.WordWrap
                    font.family: Style.family
                    font.pixelSize: 12
                    color: Style.secondary
                }
                Row {
                    width: parent.width
                    spacing: 8
                    TextField {
                        id: tryField
                        objectName: "tryField"
                        width: parent.width - tryButton.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: qsTr("Words typed by Susso land here")
                        placeholderTextColor: Style.tertiary
                        color: Style.primary
                        selectionColor: Style.selection
                        font.pixelSize: Style.labelSize
                        Accessible.name: qsTr("Try field")
                        onTextChanged: root.controller.noteTryText(text)
                        background: Rectangle {
                            radius: Style.buttonRadius
                            color: Style.tint(Style.primary, 0.07)
                            border.color: tryField.activeFocus ? Style.copper : Style.panelEdge
                        }
                    }
                    QuietButton {
                        id: tryButton
                        objectName: "tryInsert"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Try it")
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: qsTr("Try typing into the field")
                        Keys.onReturnPressed: clicked()
                        onClicked: {
                            tryField.text = ""
                            tryField.forceActiveFocus()
                            root.controller.tryInsert()
                        }
                        FocusRing {}
                    }
                }
                StatusLine {
                    objectName: "tryWorked"
                    visible: root.controller.tryState === "worked"
                    text: root.controller.tryMessage
                }
                Text {
                    objectName: "tryMessage"
                    width: parent.width
                    visible: root.controller.tryState === "trying" || root.controller.tryState === "failed"
                    text: root.controller.tryMessage
                    wrapMode: Text.WordWrap
                    font.family: Style.family
                    font.pixelSize: 12
                    color: Style.primary
                }
            }

            // Step 3: the engine.
            Item {
                objectName: "engineStep"
                visible: root.controller.step === 2
                anchors.fill: parent

                Column {
                    id: engineText
                    width: parent.width
                    spacing: 10
                    Text {
                        text: qsTr("Pick how it hears you")
                        font.family: Style.family
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        color: Style.primary
                    }
                    Text {
                        width: parent.width
                        text: qsTr("On-device engines need no key. Cloud engines use your own key, added later in Settings.")
                        wrapMode: Text.WordWrap
                        font.family: Style.family
                        font.pixelSize: 12
                        color: Style.secondary
                    }
                }

                Flickable {
                    id: flick
                    anchors.top: engineText.bottom
                    anchors.topMargin: 10
                    anchors.bottom: parent.bottom
                    width: parent.width
                    clip: true
                    contentHeight: picker.height
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    EnginePicker {
                        id: picker
                        objectName: "picker"
                        width: flick.width - 12
                        picker: root.controller.picker
                    }
                }
            }
        }

        // Back, and the button that moves on.
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: forward.implicitHeight

            QuietButton {
                objectName: "backButton"
                visible: root.controller.step > 0
                text: qsTr("Back")
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Keys.onReturnPressed: clicked()
                onClicked: root.controller.back()
                FocusRing {}
            }

            Item {
                id: forward
                // The forward button swaps between its copper and quiet forms as a step
                // changes; the keyboard follows it from the one that hides to the one that shows.
                property bool hadFocus: false
                function noteFocus(button) {
                    if (button.activeFocus) hadFocus = true
                    else if (button.visible) hadFocus = false
                }
                function takeOverFocus(button) {
                    if (button.visible && hadFocus) button.forceActiveFocus(Qt.TabFocusReason)
                }
                anchors.right: parent.right
                implicitWidth: root.controller.forwardEmphasised ? copperForward.implicitWidth : quietForward.implicitWidth
                implicitHeight: copperForward.implicitHeight
                width: implicitWidth
                height: implicitHeight

                CopperButton {
                    id: copperForward
                    objectName: "forwardButton"
                    anchors.right: parent.right
                    visible: root.controller.forwardEmphasised
                    text: root.controller.forwardTitle
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    onClicked: root.controller.step === 2 ? root.controller.done() : root.controller.next()
                    onActiveFocusChanged: forward.noteFocus(this)
                    onVisibleChanged: forward.takeOverFocus(this)
                    FocusRing {}
                }
                QuietButton {
                    id: quietForward
                    objectName: "forwardButtonQuiet"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.controller.forwardEmphasised
                    text: root.controller.forwardTitle
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: text
                    Keys.onReturnPressed: clicked()
                    onClicked: root.controller.next()
                    onActiveFocusChanged: forward.noteFocus(this)
                    onVisibleChanged: forward.takeOverFocus(this)
                    FocusRing {}
                }
            }
        }
    }

    // The engine list keeps whatever has the keyboard in sight.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            if (!item) return
            let up = item
            while (up && up !== flick.contentItem) up = up.parent
            if (!up) return
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            const bottom = top + item.height
            if (top < flick.contentY)
                flick.contentY = Math.max(0, top - 6)
            else if (bottom > flick.contentY + flick.height)
                flick.contentY = Math.min(flick.contentHeight - flick.height, bottom + 6 - flick.height)
        }
    }
}
