import QtQuick
import Susso.Style

// A small line symbol: "xmark", "xmark.circle.fill", "chevron.down" or "chevron.up".
Canvas {
    id: glyph
    property string name: "xmark"
    property real size: 9
    property color color: Style.primary
    property real weight: 1.6

    implicitWidth: size
    implicitHeight: size
    width: implicitWidth
    height: implicitHeight
    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onSizeChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const s = size
        ctx.reset()
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.lineWidth = weight
        ctx.strokeStyle = color
        ctx.fillStyle = color
        if (name === "xmark.circle.fill") {
            ctx.beginPath()
            ctx.arc(s / 2, s / 2, s / 2, 0, 2 * Math.PI)
            ctx.fill()
            ctx.globalCompositeOperation = "destination-out"
            const q = s * 0.32
            ctx.beginPath()
            ctx.moveTo(q, q); ctx.lineTo(s - q, s - q)
            ctx.moveTo(s - q, q); ctx.lineTo(q, s - q)
            ctx.stroke()
            return
        }
        const m = weight
        ctx.beginPath()
        if (name === "chevron.down") {
            ctx.moveTo(m, s * 0.3); ctx.lineTo(s / 2, s * 0.72); ctx.lineTo(s - m, s * 0.3)
        } else if (name === "chevron.up") {
            ctx.moveTo(m, s * 0.7); ctx.lineTo(s / 2, s * 0.28); ctx.lineTo(s - m, s * 0.7)
        } else {
            ctx.moveTo(m, m); ctx.lineTo(s - m, s - m)
            ctx.moveTo(s - m, m); ctx.lineTo(m, s - m)
        }
        ctx.stroke()
    }
}
