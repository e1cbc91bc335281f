import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// A round icon button whose tooltip is also its accessible name.
Basic.Button {
    id: control

    property string iconName
    property color iconColor: AppPalette.onSurfaceVariant
    property string toolTipText: ""
    property real iconSize: 24

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    Accessible.onPressAction: if (enabled) control.clicked()
    // A focused button answers Enter too, not only Space: in a dialog it is the one the
    // student moved to, whatever the dialog's default.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    Basic.ToolTip.visible: hovered && toolTipText !== ""
    Basic.ToolTip.text: toolTipText
    Basic.ToolTip.delay: 500

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.enabled ? control.iconColor : AppPalette.alpha(control.iconColor, 0.38)
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.iconColor
            opacity: !control.enabled ? 0 : control.down ? 0.12 : control.visualFocus ? 0.12 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            offset: 1
            radius: width / 2
            shown: control.visualFocus
        }
    }
}
