import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// The top of each reset step: a large icon, the step's title and a line of explanation.
Column {
    id: header

    property string iconName
    property string title
    property string text

    spacing: 12

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: header.iconName
        size: 72
        color: AppPalette.primary
    }
    Text {
        objectName: "password_reset_title"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: header.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 22
        font.weight: Font.Medium
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "password_reset_explanation"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: header.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        lineHeight: 1.2
        color: AppPalette.onSurfaceVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
