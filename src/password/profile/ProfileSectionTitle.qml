import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// A section title of the profile page.
Text {
    width: parent ? parent.width : implicitWidth
    topPadding: 8
    textFormat: Text.PlainText
    font.pixelSize: 16
    font.weight: Font.DemiBold
    color: AppPalette.onSurface
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
