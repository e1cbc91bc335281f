import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// Title bar of the course pages: back, a title on up to `titleLines` lines, actions on the right,
// and the 3-pixel primary line along the bottom.
Rectangle {
    id: bar

    property string title
    property int titleLines: 1
    default property alias actions: actionRow.data

    width: parent ? parent.width : 0
    height: Math.max(56, titleText.implicitHeight + 16) + 3
    color: AppPalette.surface
    z: 1

    AppIconButton {
        id: back
        objectName: "course_back_button"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -1
        iconName: "back"
        iconColor: AppPalette.onSurface
        toolTipText: "Quay lại"
        onClicked: Router.pop()
    }

    Text {
        id: titleText
        objectName: "course_app_bar_title"
        anchors.left: back.right
        anchors.leftMargin: 8
        anchors.right: actionRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -1
        text: bar.title
        textFormat: Text.PlainText
        wrapMode: bar.titleLines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: bar.titleLines
        elide: Text.ElideRight
        font.pixelSize: 20
        font.weight: Font.Medium
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -1
        spacing: 4
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 3
        color: AppPalette.primary
    }
}
