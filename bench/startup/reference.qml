import QtQuick

// The least a Qt Quick window can show: what the app's start-up is compared with.
Window {
    width: 1280
    height: 800
    visible: true
    title: "Reference"
    color: "#ffffff"

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "ZXR Study"
        font.pixelSize: 32
    }
}
