import QtQuick
import ZxrStudy.Appearance

// A card: surface colour, corners of 2, a low shadow (elevation 1) drawn without shaders so it
// looks the same on the software scene graph, painted once per look and size (CardSurface).
Item {
    id: card

    default property alias content: body.data
    property real radius: 2
    property real elevation: 1
    property alias color: face.color
    // A coloured band across the top, inside the rounded corners (a picture area still empty).
    property alias bandColor: face.bandColor
    property alias bandHeight: face.bandHeight
    property real padding: 16
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding

    implicitWidth: body.childrenRect.width + leftPadding + rightPadding
    implicitHeight: body.childrenRect.height + topPadding + bottomPadding

    CardSurface {
        id: face
        anchors.fill: parent
        radius: card.radius
        elevation: card.elevation
        color: AppPalette.surface
        penumbraColor: AppPalette.alpha(AppPalette.shadow, AppPalette.dark ? 0.45 : card.elevation > 1 ? 0.14 : 0.10)
        shadowColor: AppPalette.alpha(AppPalette.shadow, AppPalette.dark ? 0.4 : 0.12)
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
