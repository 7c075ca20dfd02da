import QtQuick
import Susso.Style

// A filled circle with a tick cut out of it: the mark of something that is ready or allowed.
Canvas {
    id: mark
    property real size: 11
    property color color: Style.positive

    implicitWidth: size
    implicitHeight: size
    onColorChanged: requestPaint()
    onSizeChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const s = size
        ctx.reset()
        ctx.fillStyle = color
        ctx.beginPath()
        ctx.arc(s / 2, s / 2, s / 2, 0, 2 * Math.PI)
        ctx.fill()
        ctx.globalCompositeOperation = "destination-out"
        ctx.lineWidth = Math.max(1.4, s * 0.13)
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        ctx.moveTo(s * 0.28, s * 0.53)
        ctx.lineTo(s * 0.44, s * 0.68)
        ctx.lineTo(s * 0.72, s * 0.35)
        ctx.stroke()
    }
}
