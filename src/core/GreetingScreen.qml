import QtQuick
import ZxrStudy

// The signed-in home page until the course dashboard is part of the module.
Rectangle {
    id: page
    objectName: "greeting_screen"

    property var session: ({})
    signal signOutRequested()

    readonly property string displayName: (session && (session.name || session.userName)) || ""

    color: AppPalette.background

    Rectangle {
        id: titleBar
        width: parent.width
        height: 56
        color: AppPalette.surface
        Rectangle { anchors.top: parent.bottom; width: parent.width; height: 1; color: AppPalette.alpha(AppPalette.shadow, AppPalette.dark ? 0.5 : 0.12) }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            x: 20
            text: "ZXR Study"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            ThemeModeButton {}
            AppIconButton {
                objectName: "greeting_sign_out_button"
                iconName: "logout"
                iconColor: AppPalette.onSurface
                toolTipText: "Đăng xuất"
                onClicked: page.signOutRequested()
            }
        }
    }

    AppCard {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 28
        width: Math.min(420, parent.width - 56)
        padding: 24

        Column {
            width: parent.width
            spacing: 16
            Text {
                width: parent.width
                text: "Xin chào, " + page.displayName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppOutlinedButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Đăng xuất"
                iconName: "logout"
                onClicked: page.signOutRequested()
            }
        }
    }
}
