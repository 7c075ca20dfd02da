import QtQuick
import Susso.Style

// One engine: the radio mark, its name (with the badge when it is the one recommended here),
// its blurb, and its status on the right edge. A click anywhere on the row, or Space when it
// has the keyboard, picks the engine unless the row is dimmed; the status buttons do only
// their own job.
Rectangle {
    id: row
    required property var picker
    required property string identifier
    required property string name
    required property string blurb
    required property bool recommended
    required property bool selected
    required property bool pickable
    required property string shows
    required property string downloadTitle
    required property real fraction
    required property int percent
    required property string error
    required property bool deletable

    objectName: "engineRow-" + identifier
    implicitHeight: Math.max(words.implicitHeight, status.implicitHeight) + 16
    radius: 9
    color: selected ? Style.tint(Style.copper, 0.10) : Style.tint(Style.primary, 0.04)
    border.width: 1
    border.color: selected ? Style.tint(Style.copper, 0.55) : Style.tint(Style.primary, 0.08)
    opacity: pickable ? 1 : 0.45

    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: recommended ? qsTr("%1, best for this computer").arg(name) : name
    Accessible.description: blurb + " " + statusText()
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: pick()
    Accessible.onToggleAction: pick()
    Keys.onSpacePressed: pick()

    function pick() { picker.select(identifier) }
    function statusText() {
        switch (shows) {
        case "ready": return qsTr("Ready")
        case "needsKey": return qsTr("Needs key")
        case "checking": return qsTr("Checking…")
        case "notReady": return qsTr("Not ready")
        case "download": return downloadTitle
        case "progress": return qsTr("Downloading, %1%").arg(percent)
        }
        return ""
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.pick()
    }

    RadioMark {
        id: mark
        x: 10
        y: 8 + 1
        checked: row.selected
    }

    Column {
        id: words
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: status.left
        anchors.rightMargin: 8
        y: 8
        spacing: 2

        // The badge goes under the name when both don't fit beside the status.
        Flow {
            width: parent.width
            spacing: 6
            Text {
                text: row.name
                font.family: Style.family
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Style.primary
            }
            Badge {
                objectName: "recommendedBadge"
                visible: row.recommended
                text: qsTr("Best for this computer")
                tint: Style.copper
            }
        }
        Text {
            width: parent.width
            text: row.blurb
            wrapMode: Text.WordWrap
            font.family: Style.family
            font.pixelSize: 11
            color: Style.secondary
        }
        // What is wrong, under the blurb and as wide as it, so that a sentence naming a server
        // is read whole.
        Text {
            objectName: "errorLine"
            width: parent.width
            visible: row.error !== "" && row.shows !== "progress"
            text: row.error
            wrapMode: Text.WordWrap
            font.family: Style.family
            font.pixelSize: 11
            color: Style.crimson
        }
    }

    // The status: the download control, "Ready" or "Needs key".
    Column {
        id: status
        objectName: "status"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 8
        spacing: 4

        Item {
            anchors.right: parent.right
            implicitWidth: mainLine.implicitWidth
            implicitHeight: mainLine.implicitHeight
            width: implicitWidth
            height: implicitHeight

            Row {
                id: mainLine
                spacing: row.shows === "ready" ? 8 : 6

                // A download under way.
                Rectangle {
                    objectName: "progressBar"
                    visible: row.shows === "progress"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 70
                    height: 4
                    radius: 2
                    color: Style.tint(Style.primary, 0.12)
                    Rectangle {
                        width: parent.width * row.fraction
                        height: parent.height
                        radius: parent.radius
                        color: Style.copper
                    }
                }
                Text {
                    objectName: "percent"
                    visible: row.shows === "progress"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.percent + "%"
                    font.family: Style.family
                    font.pixelSize: 11
                    color: Style.secondary
                }
                PlainButton {
                    objectName: "cancelButton"
                    visible: row.shows === "progress"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "xmark.circle.fill"
                    Accessible.name: qsTr("Cancel download")
                    onClicked: row.picker.cancel(row.identifier)
                }

                // Ready, and for an installed model where deleting is offered, "Delete".
                ReadyLabel {
                    visible: row.shows === "ready"
                    anchors.verticalCenter: parent.verticalCenter
                }
                PlainButton {
                    objectName: "deleteButton"
                    visible: row.shows === "ready" && row.deletable
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Delete")
                    Accessible.name: qsTr("Delete %1").arg(row.name)
                    onClicked: row.picker.remove(row.identifier)
                }

                Text {
                    visible: row.shows === "needsKey" || row.shows === "checking" || row.shows === "notReady"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.statusText()
                    font.family: Style.family
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Style.secondary
                }

                QuietButton {
                    id: downloadButton
                    objectName: "downloadButton"
                    visible: row.shows === "download"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.downloadTitle
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: qsTr("%1 for %2").arg(row.downloadTitle).arg(row.name)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: row.picker.download(row.identifier)
                    FocusRing {}
                }
            }
        }
    }

    FocusRing { cornerRadius: row.radius }
}
