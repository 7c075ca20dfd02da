import QtQuick
import Susso.Style

// The radio mark at the start of a row: a ring, with a dot inside when chosen.
Canvas {
    id: mark
    property bool checked: false
    property real size: 14
    property color color: checked ? Style.copper : Style.secondary

    implicitWidth: size
    implicitHeight: size
    onCheckedChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const s = size
        ctx.reset()
        ctx.strokeStyle = color
        ctx.fillStyle = color
        ctx.lineWidth = 1.3
        ctx.beginPath()
        ctx.arc(s / 2, s / 2, s / 2 - 0.8, 0, 2 * Math.PI)
        ctx.stroke()
        if (checked) {
            ctx.beginPath()
            ctx.arc(s / 2, s / 2, s * 0.26, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
}
