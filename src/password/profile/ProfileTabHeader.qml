import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance

// A tab header of the profile page; the selected one is underlined.
Basic.AbstractButton {
    id: control

    property bool selected: false

    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: control.clicked()

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: 15
        font.weight: control.selected ? Font.DemiBold : Font.Normal
        color: control.selected ? AppPalette.primary : AppPalette.onSurfaceVariant
    }

    background: Rectangle {
        color: control.hovered ? AppPalette.alpha(AppPalette.primary, 0.06) : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: control.selected ? 3 : 1
            color: control.selected ? AppPalette.primary : AppPalette.divider
        }
        FocusRing {
            offset: 0
            shown: control.visualFocus
        }
    }
}
