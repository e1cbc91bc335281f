import QtQuick

// The player's icons (24x24 paths), drawn on a Canvas so they look the same on both scene graphs.
Canvas {
    id: icon

    property string name
    property color color: "white"
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    renderTarget: Canvas.Image
    antialiasing: true
    Accessible.ignored: true

    readonly property var shapes: ({
        "play": { fill: "M8 5v14l11-7z" },
        "pause": { fill: "M6 5h4v14H6zM14 5h4v14h-4z" },
        "replay10": { stroke: "M12 5a7 7 0 1 1-7 7", fill: "M12 1.5v7l-4.5-3.5zM9.6 10.2h1.2v5.6H9.6zM14.1 10.1c1.3 0 2 1.1 2 2.9s-.7 2.9-2 2.9-2-1.1-2-2.9.7-2.9 2-2.9zm0 1c-.5 0-.8.6-.8 1.9s.3 1.9.8 1.9.8-.6.8-1.9-.3-1.9-.8-1.9z" },
        "forward10": { stroke: "M12 5a7 7 0 1 0 7 7", fill: "M12 1.5v7l4.5-3.5zM9.6 10.2h1.2v5.6H9.6zM14.1 10.1c1.3 0 2 1.1 2 2.9s-.7 2.9-2 2.9-2-1.1-2-2.9.7-2.9 2-2.9zm0 1c-.5 0-.8.6-.8 1.9s.3 1.9.8 1.9.8-.6.8-1.9-.3-1.9-.8-1.9z" },
        "seek-locked": { fill: "M7 10V7.5a5 5 0 0 1 10 0V10h1a1.5 1.5 0 0 1 1.5 1.5v9A1.5 1.5 0 0 1 18 22H6a1.5 1.5 0 0 1-1.5-1.5v-9A1.5 1.5 0 0 1 6 10h1zm2.2 0h5.6V7.5a2.8 2.8 0 0 0-5.6 0V10z" },
        "volume-off": { fill: "M3 9v6h4l5 5V4L7 9z", stroke: "M15.5 9.5l5 5M20.5 9.5l-5 5" },
        "volume-low": { fill: "M5 9v6h4l5 5V4L9 9z", stroke: "M16.5 9a4 4 0 0 1 0 6" },
        "volume-high": { fill: "M3 9v6h4l5 5V4L7 9z", stroke: "M15 9a4 4 0 0 1 0 6M17.5 6a8 8 0 0 1 0 12" },
        "fullscreen": { stroke: "M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5" },
        "fullscreen-exit": { stroke: "M9 4v5H4M20 9h-5V4M15 20v-5h5M4 15h5v5" },
        "document": { fill: "M6 2h8l6 6v13a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V3a1 1 0 0 1 1-1zm7 1.5V9h5.5zM8 13h8v1.6H8zm0 3.5h8v1.6H8z" },
        "arrow": { stroke: "M7 17L17 7M9 7h8v8" },
        "close": { stroke: "M6 6l12 12M18 6L6 18" },
        "warning": { fill: "M12 2L1 21h22zm-1 7h2v6h-2zm0 8h2v2h-2z" },
        "back": { stroke: "M20 12H5M11 5l-7 7 7 7" },
        "contents": { stroke: "M4 6h16M4 12h16M4 18h10" }
    })

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        const shape = shapes[name];
        if (!shape)
            return;
        ctx.scale(width / 24, height / 24);
        ctx.fillStyle = color;
        ctx.strokeStyle = color;
        if (shape.fill) {
            ctx.beginPath();
            ctx.path = shape.fill;
            ctx.fillRule = Qt.OddEvenFill;
            ctx.fill();
        }
        if (shape.stroke) {
            ctx.lineWidth = 2;
            ctx.lineCap = "round";
            ctx.lineJoin = "round";
            ctx.beginPath();
            ctx.path = shape.stroke;
            ctx.stroke();
        }
    }
}
