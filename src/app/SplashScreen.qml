import QtQuick
import ZxrStudy.Appearance

// Shown by the home page while the session is being restored or a sign-in runs.
Rectangle {
    id: splash
    objectName: "splash_screen"
    color: AppPalette.background

    Column {
        anchors.centerIn: parent
        spacing: 0

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/logo.png"
            width: 96
            height: 96
            sourceSize.width: 192
            sourceSize.height: 192
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "ZXR Study"
        }
        Item { width: 1; height: 24 }
        ProgressCircle {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 36
            strokeWidth: 4
        }
        Item { width: 1; height: 12 }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Đang tải phiên..."
            font.pixelSize: 13
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
