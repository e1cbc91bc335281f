import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// The floating notice at the bottom of the window (snack bar): inverse-surface background,
// inverse text, shown while Notice is active.
Rectangle {
    id: bar
    objectName: "notice_bar"

    readonly property bool shown: Notice.active

    width: Math.min(parent ? parent.width - 32 : 560, Math.max(280, label.implicitWidth + 48))
    height: label.implicitHeight + 28
    radius: 4
    color: AppPalette.inverseSurface
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: Notice.text

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        verticalAlignment: Text.AlignVCenter
        text: Notice.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppPalette.onInverseSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
