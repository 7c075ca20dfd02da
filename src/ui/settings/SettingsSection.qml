import QtQuick
import QtQuick.Layouts
import Susso.Style

// One section of the settings: a header, then its controls 10 apart.
ColumnLayout {
    id: section
    property string title
    default property alias content: body.data
    Layout.fillWidth: true
    spacing: 10

    Text {
        text: section.title
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Style.primary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        spacing: 10
    }
}
