import QtQuick

// A small vector icon from the set below, drawn in any palette colour (a Canvas, so it looks the
// same on the software and the OpenGL scene graphs). Paths are on a 24x24 grid.
Canvas {
    id: icon

    property string name
    property color color: "black"
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    renderTarget: Canvas.Image
    antialiasing: true
    Accessible.ignored: true

    readonly property var shapes: ({
        "person": { fill: "M12 12a4.5 4.5 0 1 0 0-9 4.5 4.5 0 0 0 0 9zm0 2c-3.8 0-8.5 1.9-8.5 5.2V21h17v-1.8c0-3.3-4.7-5.2-8.5-5.2z" },
        "lock": { fill: "M7 10V7.5a5 5 0 0 1 10 0V10h1a1.5 1.5 0 0 1 1.5 1.5v9A1.5 1.5 0 0 1 18 22H6a1.5 1.5 0 0 1-1.5-1.5v-9A1.5 1.5 0 0 1 6 10h1zm2.2 0h5.6V7.5a2.8 2.8 0 0 0-5.6 0V10zM12 13.5a2 2 0 0 0-1 3.7V19h2v-1.8a2 2 0 0 0-1-3.7z" },
        "eye": { fill: "M12 5C7 5 3.1 8.3 1.5 12c1.6 3.7 5.5 7 10.5 7s8.9-3.3 10.5-7C20.9 8.3 17 5 12 5zm0 11.6a4.6 4.6 0 1 1 0-9.2 4.6 4.6 0 0 1 0 9.2zM12 14.3a2.3 2.3 0 1 0 0-4.6 2.3 2.3 0 0 0 0 4.6z" },
        "eye-off": { fill: "M12 5C7 5 3.1 8.3 1.5 12c1.6 3.7 5.5 7 10.5 7s8.9-3.3 10.5-7C20.9 8.3 17 5 12 5zm0 11.6a4.6 4.6 0 1 1 0-9.2 4.6 4.6 0 0 1 0 9.2zM12 14.3a2.3 2.3 0 1 0 0-4.6 2.3 2.3 0 0 0 0 4.6z",
                     stroke: "M3.5 3.5l17 17", cut: "M2.3 4.7l17 17" },
        "sun": { fill: "M12 7.5a4.5 4.5 0 1 0 0 9 4.5 4.5 0 0 0 0-9z",
                 stroke: "M12 1.8v2.6M12 19.6v2.6M1.8 12h2.6M19.6 12h2.6M4.8 4.8l1.8 1.8M17.4 17.4l1.8 1.8M4.8 19.2l1.8-1.8M17.4 6.6l1.8-1.8" },
        "moon": { fill: "M20.6 14.9A8.8 8.8 0 0 1 9.1 3.4a8.8 8.8 0 1 0 11.5 11.5z" },
        "auto": { fill: "M12 3.5a8.5 8.5 0 0 0 0 17z", stroke: "M12 3.5a8.5 8.5 0 1 1 0 17a8.5 8.5 0 1 1 0-17z" },
        "error": { fill: "M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-1.1 5h2.2v7h-2.2zm0 9h2.2v2.2h-2.2z" },
        "devices": { fill: "M3 5.5A1.5 1.5 0 0 1 4.5 4h13A1.5 1.5 0 0 1 19 5.5V7h-2V6H5v9h8v2H1v-1.5h2zM16.5 9h5A1.5 1.5 0 0 1 23 10.5v8a1.5 1.5 0 0 1-1.5 1.5h-5a1.5 1.5 0 0 1-1.5-1.5v-8A1.5 1.5 0 0 1 16.5 9zm.5 2v7h4v-7z" },
        "back": { fill: "M20 11H7.8l5.6-5.6L12 4l-8 8 8 8 1.4-1.4L7.8 13H20z" },
        "email": { fill: "M4 4h16a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2zm0 4.2V18h16V8.2l-8 5-8-5zM4.6 6l7.4 4.6L19.4 6z" },
        "code": { fill: "M3 6h18a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2zm0 2v8h18V8zm2.5 2.5h3v3h-3zm5 0h3v3h-3zm5 0h3v3h-3z" },
        "lock-reset": { fill: "M13 3a9 9 0 0 0-9 9H1l3.9 3.9L8.8 12H6a7 7 0 1 1 2.1 5l-1.4 1.4A9 9 0 1 0 13 3zm-2 7V9a2 2 0 0 1 4 0v1a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1h-4a1 1 0 0 1-1-1v-4a1 1 0 0 1 1-1zm1 0h2V9a1 1 0 0 0-2 0z" },
        "logout": { fill: "M5 3h8v2H5v14h8v2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zm11.2 4.6L21 12l-4.8 4.4-1.4-1.4 2.4-2H9v-2h8.2l-2.4-2z" }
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
        if (shape.cut) {
            // Clears a gap beside the slash so it reads over the filled shape.
            ctx.globalCompositeOperation = "destination-out";
            ctx.lineWidth = 2.2;
            ctx.beginPath();
            ctx.path = shape.cut;
            ctx.stroke();
            ctx.globalCompositeOperation = "source-over";
        }
        if (shape.stroke) {
            ctx.lineWidth = 2;
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.path = shape.stroke;
            ctx.stroke();
        }
    }
}
