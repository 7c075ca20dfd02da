import QtQuick
import Susso.Style

// The picture at the top of a permission step: a line drawing ("mic" or "cursor") in copper,
// centred on a faint copper disc.
Item {
    id: art
    property string name: "mic"
    implicitWidth: 64
    implicitHeight: 64 + 4

    Rectangle {
        width: 64
        height: 64
        radius: 32
        color: Style.tint(Style.copper, 0.12)
    }

    Canvas {
        width: 64
        height: 64
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = Style.copper
            ctx.fillStyle = Style.copper
            ctx.lineWidth = 2
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            if (art.name === "mic") {
                // The capsule, its cradle and its stand.
                ctx.beginPath()
                ctx.moveTo(26, 22); ctx.arc(32, 22, 6, Math.PI, 0); ctx.lineTo(38, 32)
                ctx.arc(32, 32, 6, 0, Math.PI); ctx.closePath()
                ctx.stroke()
                ctx.beginPath()
                ctx.arc(32, 31, 11, 0.08 * Math.PI, 0.92 * Math.PI)
                ctx.moveTo(32, 42); ctx.lineTo(32, 48)
                ctx.moveTo(26, 48); ctx.lineTo(38, 48)
                ctx.stroke()
            } else {
                // A letter and the text cursor beside it.
                ctx.font = "26px sans-serif"
                ctx.fillText("A", 16, 42)
                ctx.beginPath()
                ctx.moveTo(42, 19); ctx.lineTo(42, 45)
                ctx.moveTo(38, 19); ctx.lineTo(46, 19)
                ctx.moveTo(38, 45); ctx.lineTo(46, 45)
                ctx.stroke()
            }
        }
    }
}
