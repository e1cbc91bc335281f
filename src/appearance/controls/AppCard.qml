import QtQuick
import ZxrStudy.Appearance

// A card: surface colour, corners of 2, a low shadow (elevation 1) drawn without shaders so it
// looks the same on the software scene graph.
Item {
    id: card

    default property alias content: body.data
    property real radius: 2
    property real elevation: 1
    property alias color: face.color
    property real padding: 16
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding

    implicitWidth: body.childrenRect.width + leftPadding + rightPadding
    implicitHeight: body.childrenRect.height + topPadding + bottomPadding

    Rectangle {
        // Penumbra.
        x: -1
        y: card.elevation > 1 ? 2 : 1
        width: parent.width + 2
        height: parent.height + (card.elevation > 1 ? 3 : 1)
        radius: card.radius + 1
        color: AppPalette.alpha(AppPalette.shadow, AppPalette.dark ? 0.45 : card.elevation > 1 ? 0.14 : 0.10)
    }
    Rectangle {
        x: 0
        y: 1
        width: parent.width
        height: parent.height
        radius: card.radius
        color: AppPalette.alpha(AppPalette.shadow, AppPalette.dark ? 0.4 : 0.12)
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: card.radius
        color: AppPalette.surface
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.leftMargin: card.leftPadding
        anchors.rightMargin: card.rightPadding
        anchors.topMargin: card.topPadding
        anchors.bottomMargin: card.bottomPadding
    }
}
