import QtQuick
import Susso.Style

// One capsule per step; the current one is longer and copper.
Row {
    id: dots
    property int step: 0
    property int count: 3
    spacing: 5

    Repeater {
        model: dots.count
        Rectangle {
            required property int index
            width: index === dots.step ? 22 : 8
            height: 6
            radius: 3
            color: index === dots.step ? Style.copper : Style.tint(Style.primary, 0.15)
        }
    }
}
