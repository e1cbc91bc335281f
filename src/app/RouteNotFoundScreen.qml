import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// The page for a route name that no subsystem has added.
Rectangle {
    id: page
    objectName: "route_not_found_screen"

    property RouteScope route

    color: AppPalette.background

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "Route not found"
        font.pixelSize: 16
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
