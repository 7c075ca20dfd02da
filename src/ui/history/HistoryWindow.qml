import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Susso.Style

// "Susso History": the searchable list of saved transcripts on the left, the chosen one on
// the right, where it can be read, selected, copied or deleted.
Rectangle {
    id: root
    required property QtObject model
    color: Style.panelFill
    implicitWidth: 760
    implicitHeight: 500

    // Escape or Ctrl+W puts the window away (it keeps its state for the next open).
    Shortcut {
        sequences: [StandardKey.Close, "Escape"]
        onActivated: root.Window.window.close()
    }

    // A thin copper frame around whatever has keyboard focus.
    component FocusFrame: Rectangle {
        required property Item target
        parent: target
        anchors.fill: parent
        anchors.margins: -2
        radius: Style.buttonRadius + 2
        color: "transparent"
        border.color: Style.copper
        border.width: 1.5
        visible: target.activeFocus
        z: 10
    }

    component KeyQuietButton: QuietButton {
        id: button
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        FocusFrame { target: button }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The sidebar: the search and the list.
        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: Math.max(280, root.width * 0.38)
            color: Style.tint(Style.onAccent, 0.21)

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                TextField {
                    id: search
                    objectName: "search"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    placeholderText: qsTr("Search…")
                    placeholderTextColor: Style.tertiary
                    text: root.model.searchText
                    onTextEdited: root.model.searchText = text
                    color: Style.primary
                    selectionColor: Style.selection
                    font.pixelSize: Style.labelSize
                    focus: true
                    Accessible.name: qsTr("Search transcripts")
                    background: Rectangle {
                        radius: Style.buttonRadius
                        color: Style.tint(Style.primary, 0.07)
                        border.color: search.activeFocus ? Style.copper : Style.panelEdge
                    }
                    Keys.onDownPressed: list.forceActiveFocus()
                }

                ListView {
                    id: list
                    objectName: "list"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: root.model.entries
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    currentIndex: -1
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Transcripts")

                    // Moving through the list with the keys selects as it goes.
                    onCurrentIndexChanged: {
                        if (activeFocus && currentItem) root.model.selectedId = currentItem.entryId
                    }
                    onActiveFocusChanged: {
                        if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                    }
                    Keys.onDeletePressed: if (currentItem) root.model.deleteEntry(currentItem.entryId)
                    Keys.onMenuPressed: if (currentItem) currentItem.openMenu()
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier) && currentItem) {
                            currentItem.openMenu()
                            event.accepted = true
                        } else if (event.matches(StandardKey.Copy) && currentItem) {
                            root.model.copyEntry(currentItem.entryId)
                            event.accepted = true
                        }
                    }

                    delegate: Rectangle {
                        id: row
                        required property int index
                        required property string entryId
                        required property string dateText
                        required property string bodyText
                        required property string sourceLabel
                        required property string durationText
                        readonly property bool selected: root.model.selectedId === entryId

                        function openMenu() { menu.popup(row, 12, row.height / 2) }

                        width: ListView.view.width
                        height: column.implicitHeight + 14
                        color: selected ? Style.selection
                                        : (hover.hovered ? Style.tint(Style.primary, 0.05) : "transparent")
                        border.color: ListView.isCurrentItem && list.activeFocus ? Style.copper : "transparent"
                        radius: Style.smallRowRadius
                        Accessible.role: Accessible.ListItem
                        Accessible.name: dateText + ", " + bodyText
                        Accessible.selected: selected

                        ColumnLayout {
                            id: column
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 2
                            Text {
                                text: row.dateText
                                font.pixelSize: Style.smallSize
                                font.weight: Font.Medium
                                color: Style.secondary
                            }
                            Text {
                                Layout.fillWidth: true
                                text: row.bodyText
                                font.pixelSize: Style.labelSize
                                color: Style.primary
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                            }
                            Row {
                                spacing: 6
                                Text { text: row.sourceLabel; font.pixelSize: Style.captionSize; color: Style.tertiary }
                                Text { text: "◷ " + row.durationText; font.pixelSize: Style.captionSize; color: Style.tertiary }
                            }
                        }

                        HoverHandler { id: hover }
                        TapHandler {
                            acceptedButtons: Qt.LeftButton
                            onTapped: {
                                list.currentIndex = row.index
                                root.model.selectedId = row.entryId
                            }
                        }
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: row.openMenu()
                        }

                        Menu {
                            id: menu
                            MenuItem { text: qsTr("Copy"); onTriggered: root.model.copyEntry(row.entryId) }
                            MenuItem { text: qsTr("Delete"); onTriggered: root.model.deleteEntry(row.entryId) }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: Style.panelEdge }

        // The detail: the chosen transcript, or a word on why there is none.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 10
                visible: root.model.hasDetail

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: root.model.detailDate
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Style.primary
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "detailLine"
                            Layout.fillWidth: true
                            text: root.model.detailLine
                            font.pixelSize: Style.smallSize
                            color: Style.secondary
                            elide: Text.ElideRight
                        }
                    }
                    KeyQuietButton { objectName: "copy"; text: "Copy"; onClicked: root.model.copyDetail() }
                    KeyQuietButton {
                        objectName: "delete"
                        text: qsTr("Delete")
                        contentItem: Text {
                            text: qsTr("Delete")
                            font.pixelSize: Style.labelSize
                            font.weight: Font.Medium
                            color: Style.crimson
                        }
                        onClicked: root.model.deleteDetail()
                    }
                    KeyQuietButton {
                        id: more
                        text: "⋯"
                        Accessible.name: qsTr("More")
                        onClicked: moreMenu.popup(more, 0, more.height)
                        Menu {
                            id: moreMenu
                            MenuItem { text: qsTr("Clear All"); onTriggered: root.model.clearAll() }
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Style.panelEdge }

                ScrollView {
                    id: detailScroll
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                    TextEdit {
                        objectName: "detailText"
                        width: detailScroll.availableWidth
                        text: root.model.detailText
                        readOnly: true
                        selectByMouse: true
                        selectByKeyboard: true
                        activeFocusOnTab: true
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: Style.bodySize
                        color: Style.primary
                        selectionColor: Style.selection
                        selectedTextColor: Style.primary
                        Accessible.role: Accessible.EditableText
                        Accessible.name: qsTr("Transcript")
                    }
                }
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: !root.model.hasDetail
                spacing: 6
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("No transcript selected")
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Style.secondary
                }
                Text {
                    objectName: "emptyDescription"
                    Layout.alignment: Qt.AlignHCenter
                    text: root.model.emptyDescription
                    font.pixelSize: Style.labelSize
                    color: Style.tertiary
                }
            }
        }
    }
}
