import QtQuick
import QtQuick.Controls
import ZxrStudy

ApplicationWindow {
    id: shell
    objectName: "app_shell"
    title: "ZXR Study"
    width: 1280
    height: 800
    minimumWidth: 480
    minimumHeight: 360
    visible: true

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
    }
}
