import QtQuick
import ZxrStudy.Appearance

// The keyboard focus outline every focusable control draws: 2 px in the primary colour, a little
// outside the control (`offset`; 0 draws it on the edge, where a list or a clipped parent would
// cut an outer ring). Shown only while `shown`: a control binds it to its keyboard focus, so a
// pointer press never lights it.
Rectangle {
    objectName: "focus_ring"

    property bool shown: false
    property real offset: 3

    anchors.fill: parent
    anchors.margins: -offset
    color: "transparent"
    border.width: 2
    border.color: AppPalette.primary
    visible: shown
    Accessible.ignored: true
}
