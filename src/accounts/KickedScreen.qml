import QtQuick
import ZxrStudy.Appearance

// Says that the account was signed in on another device; "Logout" acknowledges it.
Rectangle {
    id: page
    objectName: "kicked_screen"

    property string message: ""
    signal acknowledged()

    // The default text of a session taken over.
    readonly property string shownMessage: message !== "" ? message
        : "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại"

    color: AppPalette.background

    AppCard {
        anchors.centerIn: parent
        width: Math.min(400, parent.width - 48)
        padding: 24

        Column {
            width: parent.width
            spacing: 16

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "devices"
                size: 40
                color: AppPalette.primary
            }
            Text {
                objectName: "kicked_message"
                width: parent.width
                text: page.shownMessage
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 16
                lineHeight: 1.4
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppButton {
                objectName: "kicked_logout_button"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Logout"
                onClicked: page.acknowledged()
            }
        }
    }
}
