import QtQuick
import ZxrStudy.Appearance

// Why the video cannot play, with the one thing the student can do about it.
Column {
    id: panel
    objectName: "player_error_panel"

    property string message
    property string buttonText
    signal activated()

    spacing: 16

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "error"
        size: 48
        color: AppPalette.error
    }
    Text {
        objectName: "player_error_message"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.message
        textFormat: Text.PlainText
        color: AppPalette.onSurface
        font.pixelSize: 15
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppButton {
        objectName: "player_error_button"
        anchors.horizontalCenter: parent.horizontalCenter
        text: panel.buttonText
        onClicked: panel.activated()
    }
}
