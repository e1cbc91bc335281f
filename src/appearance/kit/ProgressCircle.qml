import QtQuick
import ZxrStudy.Appearance

// An indeterminate progress circle in the highlight colour (stroke and size per use).
Item {
    id: circle

    property real size: 36
    property real strokeWidth: 3
    property color color: AppPalette.highlight
    property bool running: visible

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Đang tải"

    Canvas {
        id: arc
        anchors.fill: parent
        renderTarget: Canvas.Image
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const r = (Math.min(width, height) - circle.strokeWidth) / 2;
            ctx.lineWidth = circle.strokeWidth;
            ctx.lineCap = "round";
            ctx.strokeStyle = circle.color;
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI);
            ctx.stroke();
        }
        Connections {
            target: circle
            function onColorChanged() { arc.requestPaint() }
            function onStrokeWidthChanged() { arc.requestPaint() }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: circle.running
        }
    }
}
