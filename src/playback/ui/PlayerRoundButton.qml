import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// A round button of the player's controls: an icon on a translucent disc; the tooltip is also
// the accessible name.
Basic.Button {
    id: control

    property string iconName
    property real diameter: 36
    property real iconSize: 22
    property string toolTipText: ""

    implicitWidth: diameter
    implicitHeight: diameter
    padding: 0
    hoverEnabled: true
    // Tab reaches it; a pointer press leaves the keyboard focus where it was, so the page's
    // keys keep working after a click.
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    Accessible.onPressAction: if (enabled) control.clicked()

    Basic.ToolTip.visible: hovered && toolTipText !== ""
    Basic.ToolTip.text: toolTipText
    Basic.ToolTip.delay: 400

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.enabled ? AppPalette.onVideo : AppPalette.videoControlDisabled
        }
    }
    background: Rectangle {
        radius: width / 2
        // Dark enough for the white icon to read over a bright picture.
        color: AppPalette.alpha(AppPalette.videoBackground, control.down ? 0.75 : control.hovered ? 0.65 : 0.5)
        FocusRing {
            radius: width / 2
            border.color: AppPalette.onVideo
            shown: control.visualFocus
        }
    }
}
