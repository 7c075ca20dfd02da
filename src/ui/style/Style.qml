pragma Singleton
import QtQuick

// The shared look of every window: the palette, the type scale, spacing and corner radii.
// Views take every colour from here.
QtObject {
    // The five colours of the palette.
    readonly property color copper: Qt.rgba(0.84, 0.55, 0.33, 1)
    readonly property color crimson: Qt.rgba(0.86, 0.24, 0.28, 1)
    readonly property color ice: Qt.rgba(0.82, 0.93, 1.00, 1)
    readonly property color positive: Qt.rgba(0.45, 0.80, 0.52, 1)
    readonly property color warning: Qt.rgba(0.95, 0.70, 0.36, 1)

    // Text and fills on the dark panel material.
    readonly property color primary: Qt.rgba(0.96, 0.95, 0.93, 0.94)
    readonly property color secondary: Qt.rgba(0.96, 0.95, 0.93, 0.62)
    readonly property color tertiary: Qt.rgba(0.96, 0.95, 0.93, 0.40)
    readonly property color onAccent: Qt.rgba(0, 0, 0, 0.85)
    readonly property color panelFill: Qt.rgba(0.085, 0.088, 0.10, 0.93)
    readonly property color panelEdge: Qt.rgba(1, 1, 1, 0.09)
    readonly property color selection: Qt.rgba(0.84, 0.55, 0.33, 0.35)
    readonly property color tooltipFill: Qt.rgba(0.13, 0.135, 0.15, 0.97)
    readonly property color clear: "transparent"

    // A colour at a given opacity, for tinted rows and pressed states.
    function tint(base, opacity) { return Qt.rgba(base.r, base.g, base.b, base.a * opacity) }

    // Type (pixel sizes).
    readonly property string family: Qt.application.font.family
    readonly property int bodySize: 14
    readonly property int labelSize: 12
    readonly property int smallSize: 11
    readonly property int captionSize: 10
    readonly property int glyphSize: 9

    // Spacing and corners.
    readonly property int panelPadding: 14
    readonly property int rowSpacing: 8
    readonly property int gap: 6
    readonly property int panelRadius: 12
    readonly property int buttonRadius: 7
    readonly property int rowRadius: 8
    readonly property int smallRowRadius: 6
    readonly property real disabledOpacity: 0.4
}
