import QtQuick
import QtQuick.Layouts
import Susso.Style

// The transcript panel's content: state, elapsed time and engine on top, then a notice if
// there is one, the transcript (or one line of it when collapsed), and the buttons.
Item {
    id: root
    required property QtObject controller
    readonly property QtObject session: controller.session
    readonly property QtObject model: controller.model
    readonly property bool compact: model.compact
    readonly property string status: controller.status
    readonly property bool recording: status === "recording"
    readonly property bool live: session ? session.isLive : false
    readonly property string volatileText: session ? session.volatileText : ""
    readonly property string chunkError: session ? session.lastChunkError : ""
    readonly property real level: session && recording ? session.currentAudioLevel : 0
    readonly property bool hasNotice: model.noticeText !== ""
    readonly property bool hasText: controller.transcript !== "" || volatileText !== ""
    property bool copied: false

    function copyNow() {
        if (!controller.canCopy) return
        controller.copy()
        copied = true
        copiedTimer.restart()
    }

    Timer { id: copiedTimer; interval: 1200; onTriggered: root.copied = false }

    Shortcut { sequence: "Escape"; onActivated: controller.hide() }
    Shortcut { sequence: "Ctrl+M"; onActivated: controller.toggleCompact() }
    Shortcut { sequences: ["Return", "Enter"]; enabled: listenButton.enabled; onActivated: controller.listen() }
    Shortcut { sequence: "Ctrl+C"; enabled: controller.canCopy; onActivated: root.copyNow() }

    PanelBackground { anchors.fill: parent }

    // Dragging the background moves the panel.
    MouseArea {
        id: mover
        anchors.fill: parent
        property point pressedAt
        property bool byHand: false
        onPressed: (mouse) => {
            pressedAt = Qt.point(mouse.x, mouse.y)
            byHand = !controller.startSystemMove()
        }
        onPositionChanged: (mouse) => {
            if (byHand) controller.moveBy(mouse.x - pressedAt.x, mouse.y - pressedAt.y)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Style.panelPadding
        anchors.rightMargin: Style.panelPadding
        anchors.topMargin: root.compact ? 8 : 12
        anchors.bottomMargin: root.compact ? 8 : 12
        spacing: root.compact ? 4 : Style.rowSpacing

        // Header: state, elapsed time, live tag, engine, close.
        RowLayout {
            Layout.fillWidth: true
            spacing: Style.gap

            Item {
                implicitWidth: 8
                implicitHeight: 8
                Rectangle {
                    objectName: "levelHalo"
                    anchors.centerIn: parent
                    width: 8; height: 8; radius: 4
                    visible: root.recording
                    color: Style.tint(Style.crimson, 0.35)
                    scale: 1 + root.level * 1.6
                }
                Rectangle {
                    objectName: "statusDot"
                    anchors.fill: parent
                    radius: 4
                    color: root.status === "recording" ? Style.crimson
                         : root.status === "transcribing" ? Style.warning
                         : root.status === "error" ? Style.tint(Style.crimson, 0.6)
                         : Style.tint(Style.ice, 0.7)
                }
            }
            Text {
                objectName: "statusText"
                Layout.fillWidth: root.status === "error"
                Layout.maximumWidth: root.width * 0.6
                text: controller.statusText
                elide: Text.ElideRight
                font.family: Style.family
                font.pixelSize: Style.labelSize
                font.weight: Font.DemiBold
                color: Style.primary
            }
            Text {
                objectName: "elapsed"
                visible: root.recording
                text: controller.elapsedText
                font.family: Style.family
                font.pixelSize: Style.smallSize
                font.weight: Font.Medium
                color: Style.secondary
            }
            Badge { visible: root.live; text: "live"; tint: Style.copper }
            Item { Layout.fillWidth: true; visible: root.status !== "error" }
            Text {
                objectName: "engineLabel"
                Layout.maximumWidth: root.width * 0.45
                visible: text !== ""
                text: controller.engineLabel
                elide: Text.ElideRight
                font.family: Style.family
                font.pixelSize: Style.captionSize
                font.weight: Font.Medium
                color: Style.tertiary
            }
            QuietButton {
                objectName: "closeButton"
                glyph: "xmark"
                help: qsTr("Hide (Esc)")
                implicitWidth: 18
                implicitHeight: 18
                padding: 0
                onClicked: controller.hide()
            }
        }

        // A notice with its action; it takes the place of the line when collapsed.
        Rectangle {
            objectName: "noticeRow"
            Layout.fillWidth: true
            visible: root.hasNotice
            implicitHeight: noticeLayout.implicitHeight + 2 * (root.compact ? 3 : 8)
            radius: Style.rowRadius
            color: Style.tint(Style.warning, 0.10)
            // One line of buttons beside the text; with two choices (a kept recording), the
            // text takes the whole width and the choices sit under it.
            GridLayout {
                id: noticeLayout
                readonly property bool twoRows: controller.noticeCanDiscard && !root.compact
                anchors.fill: parent
                anchors.margins: root.compact ? 3 : 8
                anchors.leftMargin: 8
                columnSpacing: Style.gap
                rowSpacing: 6
                Text {
                    objectName: "noticeText"
                    Layout.row: 0
                    Layout.column: 0
                    Layout.columnSpan: noticeLayout.twoRows ? 3 : 1
                    Layout.fillWidth: true
                    text: root.model.noticeText
                    wrapMode: root.compact ? Text.NoWrap : Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: root.compact ? 1 : 5
                    font.family: Style.family
                    font.pixelSize: Style.labelSize
                    color: Style.warning
                }
                Item {
                    Layout.row: 1
                    Layout.column: 0
                    Layout.fillWidth: true
                    visible: noticeLayout.twoRows
                }
                QuietButton {
                    objectName: "noticeAction"
                    Layout.row: noticeLayout.twoRows ? 1 : 0
                    Layout.column: 1
                    visible: text !== ""
                    text: controller.noticeActionTitle
                    onClicked: controller.runNoticeAction()
                }
                QuietButton {
                    objectName: "noticeDiscard"
                    Layout.row: 1
                    Layout.column: 2
                    visible: noticeLayout.twoRows
                    text: qsTr("Discard")
                    onClicked: controller.discardNoticeRecording()
                }
                QuietButton {
                    objectName: "noticeDismiss"
                    Layout.row: 0
                    Layout.column: 3
                    Layout.alignment: Qt.AlignTop
                    glyph: "xmark"
                    help: qsTr("Dismiss")
                    horizontalPadding: 6
                    onClicked: controller.dismissNotice()
                }
            }
        }

        // Collapsed: the newest words on one line, else the hint.
        Text {
            objectName: "latestLine"
            Layout.fillWidth: true
            visible: root.compact && !root.hasNotice
            text: controller.latestLine !== "" ? controller.latestLine : controller.hintText
            elide: Text.ElideLeft
            font.family: Style.family
            font.pixelSize: Style.labelSize
            color: controller.latestLine !== "" ? Style.secondary : Style.tertiary
        }

        // Expanded: the transcript, growing at the bottom.
        Flickable {
            id: scroller
            objectName: "transcriptScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.compact
            clip: true
            contentWidth: width
            contentHeight: transcriptText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            property bool followEnd: true
            onMovementEnded: followEnd = contentY >= contentHeight - height - 4
            function keepEndInView() { if (followEnd) contentY = Math.max(0, contentHeight - height) }
            onContentHeightChanged: keepEndInView()
            onHeightChanged: keepEndInView()

            TextEdit {
                id: transcriptText
                objectName: "transcriptText"
                width: scroller.width
                visible: root.hasText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.RichText
                font.family: Style.family
                font.pixelSize: Style.bodySize
                color: Style.primary
                selectionColor: Style.selection
                selectedTextColor: Style.primary
                function escaped(s) {
                    return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
                }
                function css(c) {
                    return "rgba(" + Math.round(c.r * 255) + "," + Math.round(c.g * 255) + ","
                         + Math.round(c.b * 255) + "," + Math.round(c.a * 100) + "%)"
                }
                text: !root.hasText ? ""
                    : "<div style=\"line-height:125%\">" + escaped(controller.transcript)
                      + (root.volatileText === "" ? "" : (controller.transcript === "" ? "" : " ")
                         + "<span style=\"color:" + css(Style.secondary) + "\">" + escaped(root.volatileText) + "</span>")
                      + "</div>"
            }
            Text {
                objectName: "hint"
                width: scroller.width
                visible: !root.hasText
                text: controller.hintText
                wrapMode: Text.Wrap
                font.family: Style.family
                font.pixelSize: Style.bodySize
                color: Style.tertiary
            }
        }

        // The last chunk that failed, while recording goes on.
        Rectangle {
            objectName: "chunkErrorRow"
            Layout.fillWidth: true
            visible: !root.compact && root.chunkError !== ""
            implicitHeight: chunkErrorLayout.implicitHeight + 12
            radius: Style.smallRowRadius
            color: Style.tint(Style.crimson, 0.14)
            RowLayout {
                id: chunkErrorLayout
                anchors.fill: parent
                anchors.margins: 6
                anchors.leftMargin: 8
                spacing: Style.gap
                Text {
                    objectName: "chunkErrorText"
                    Layout.fillWidth: true
                    text: root.chunkError
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Style.family
                    font.pixelSize: Style.smallSize
                    color: Style.primary
                }
                QuietButton {
                    objectName: "chunkErrorRetry"
                    visible: root.session ? root.session.failedChunkCount > 0 : false
                    text: qsTr("Try again")
                    onClicked: root.session.retryFailedChunks()
                }
                QuietButton {
                    objectName: "chunkErrorDismiss"
                    glyph: "xmark.circle.fill"
                    help: qsTr("Dismiss")
                    horizontalPadding: 3
                    verticalPadding: 3
                    background: null
                    onClicked: if (root.session) root.session.clearChunkError()
                }
            }
        }

        // Footer: Listen or Stop, Copy, History, collapse.
        RowLayout {
            Layout.fillWidth: true
            spacing: Style.rowSpacing
            CopperButton {
                id: listenButton
                objectName: "listenButton"
                text: root.recording ? qsTr("Stop") : qsTr("Listen")
                tint: root.recording ? Style.crimson : Style.copper
                enabled: root.status !== "transcribing"
                onClicked: controller.listen()
            }
            QuietButton {
                objectName: "copyButton"
                text: root.copied ? qsTr("Copied") : qsTr("Copy")
                enabled: controller.canCopy
                onClicked: root.copyNow()
            }
            Item { Layout.fillWidth: true }
            QuietButton {
                objectName: "historyButton"
                visible: !root.compact
                text: qsTr("History")
                onClicked: controller.showHistory()
            }
            QuietButton {
                objectName: "collapseButton"
                glyph: root.compact ? "chevron.up" : "chevron.down"
                help: root.compact ? qsTr("Open it up (%1)").arg(controller.collapseShortcut)
                                   : qsTr("Collapse to a bar (%1)").arg(controller.collapseShortcut)
                onClicked: controller.toggleCompact()
            }
        }
    }

    // The corner grip resizes the panel (not while it is a bar).
    MouseArea {
        objectName: "resizeGrip"
        width: 14
        height: 14
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !root.compact
        cursorShape: Qt.SizeFDiagCursor
        property point pressedAt
        property bool byHand: false
        onPressed: (mouse) => {
            pressedAt = Qt.point(mouse.x, mouse.y)
            byHand = !controller.startSystemResize()
        }
        onPositionChanged: (mouse) => {
            if (byHand) controller.resizeTo(root.width + mouse.x - pressedAt.x, root.height + mouse.y - pressedAt.y)
        }
        onReleased: if (byHand) controller.endResize()
    }
}
