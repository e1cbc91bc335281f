import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// Title bar of the password and profile pages: the back button and the title.
Rectangle {
    id: bar

    property string title
    signal backRequested()

    width: parent ? parent.width : 0
    height: 56
    color: AppPalette.surface
    z: 1

    AppIconButton {
        id: back
        objectName: "password_page_back_button"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        iconName: "back"
        iconColor: AppPalette.onSurface
        toolTipText: "Quay lại"
        onClicked: bar.backRequested()
    }

    Text {
        anchors.left: back.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 20
        font.weight: Font.Medium
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppPalette.divider
    }
}
