import QtQuick
import Susso.Style

// The words heard so far, on one line: the newest stay in view.
Item {
    id: root
    required property QtObject caption

    PanelBackground { anchors.fill: parent }

    Text {
        objectName: "captionText"
        anchors.fill: parent
        anchors.leftMargin: Style.panelPadding
        anchors.rightMargin: Style.panelPadding
        verticalAlignment: Text.AlignVCenter
        text: root.caption.text
        elide: Text.ElideLeft
        font.family: Style.family
        font.pixelSize: Style.labelSize
        color: Style.primary
    }
}
