import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Susso.Style

// "Sounds": the short cues as a hold or listening starts and stops, and how loud they are.
SettingsSection {
    id: section
    required property QtObject holds
    title: qsTr("Sounds")

    ColumnLayout {
        spacing: 2
        Toggle {
            objectName: "sounds"
            text: qsTr("Play a short sound when Susso starts and stops hearing you")
            value: section.holds.sounds
            onFlipped: (on) => section.holds.sounds = on
        }
        Text {
            text: qsTr("The sound is never part of what Susso hears.")
            font.pixelSize: Style.smallSize
            color: Style.secondary
        }
    }

    RowLayout {
        spacing: 10
        enabled: section.holds.sounds
        opacity: enabled ? 1 : Style.disabledOpacity
        Text { text: qsTr("Volume"); font.pixelSize: Style.labelSize; color: Style.primary }
        Slider {
            id: volume
            objectName: "soundVolume"
            Layout.fillWidth: true
            from: 0
            to: 100
            stepSize: 5
            value: section.holds.soundVolume
            onMoved: section.holds.soundVolume = value
            Accessible.name: qsTr("Volume")

            background: Rectangle {
                x: volume.leftPadding
                y: volume.topPadding + volume.availableHeight / 2 - height / 2
                width: volume.availableWidth
                height: 4
                radius: 2
                color: Style.tint(Style.primary, 0.18)
                Rectangle {
                    width: volume.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: Style.copper
                }
            }
            handle: Rectangle {
                x: volume.leftPadding + volume.visualPosition * (volume.availableWidth - width)
                y: volume.topPadding + volume.availableHeight / 2 - height / 2
                implicitWidth: 16
                implicitHeight: 16
                radius: 8
                color: volume.pressed ? Style.tint(Style.copper, 0.75) : Style.copper
                border.color: volume.activeFocus ? Style.primary : "transparent"
            }
        }
        Text {
            text: Math.round(section.holds.soundVolume) + "%"
            font.pixelSize: Style.smallSize
            color: Style.secondary
            Layout.preferredWidth: 34
        }
    }
}
