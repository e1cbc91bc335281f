import QtQuick
import ZxrStudy.Appearance

// A determinate progress ring: `value` 0..1 of the circle in the highlight colour over the
// outline track.
Canvas {
    id: ring

    property real value: 0
    property real size: 40
    property real strokeWidth: 3
    property color color: AppPalette.highlight
    property color trackColor: AppPalette.outline

    implicitWidth: size
    implicitHeight: size
    renderTarget: Canvas.Image
    antialiasing: true
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(value * 100) + "%"

    onValueChanged: requestPaint()
    onColorChanged: requestPaint()
    onTrackColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        const r = (Math.min(width, height) - strokeWidth) / 2;
        const c = Math.min(width, height) / 2;
        ctx.lineWidth = strokeWidth;
        ctx.strokeStyle = trackColor;
        ctx.beginPath();
        ctx.arc(c, c, r, 0, 2 * Math.PI);
        ctx.stroke();
        const v = Math.max(0, Math.min(1, value));
        if (v <= 0)
            return;
        ctx.strokeStyle = color;
        ctx.lineCap = "butt";
        ctx.beginPath();
        ctx.arc(c, c, r, -Math.PI / 2, -Math.PI / 2 + v * 2 * Math.PI);
        ctx.stroke();
    }
}
