import QtQuick

// The support contact's symbols (chat bubble, chevron, close, a generic contact), drawn with a
// Canvas on a 24x24 grid so they look the same on both scene graphs.
Canvas {
    id: symbol

    property string name
    property color color: "black"
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    renderTarget: Canvas.Image
    antialiasing: true
    Accessible.ignored: true

    readonly property var shapes: ({
        "chat": "M4 3h16a2 2 0 0 1 2 2v11a2 2 0 0 1-2 2H8l-4.5 4V5A2 2 0 0 1 4 3zm3 6v2h10V9zm0 4v2h7v-2z",
        "chevron-right": "M10 6L8.6 7.4 13.2 12l-4.6 4.6L10 18l6-6z",
        "close": "M18.3 5.7L12 12l6.3 6.3-1.4 1.4L10.6 13.4 4.3 19.7l-1.4-1.4L9.2 12 2.9 5.7l1.4-1.4 6.3 6.3 6.3-6.3z",
        "contact": "M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 4a3.2 3.2 0 1 1 0 6.4A3.2 3.2 0 0 1 12 6zm0 14a8 8 0 0 1-6.1-2.8c.9-1.9 3.5-3 6.1-3s5.2 1.1 6.1 3A8 8 0 0 1 12 20z"
    })

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        const path = shapes[name];
        if (!path)
            return;
        ctx.scale(width / 24, height / 24);
        ctx.fillStyle = color;
        ctx.beginPath();
        ctx.path = path;
        ctx.fillRule = Qt.OddEvenFill;
        ctx.fill();
    }
}
