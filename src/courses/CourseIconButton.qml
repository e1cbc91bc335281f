import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Courses

// A round icon button with one of the course symbols; its tooltip is also its accessible name.
Basic.Button {
    id: control

    property string iconName
    property color iconColor: AppPalette.onSurface
    property string toolTipText: ""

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
        CourseIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: control.enabled ? control.iconColor : AppPalette.alpha(control.iconColor, 0.38)
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.iconColor
            opacity: !control.enabled ? 0 : control.down || control.visualFocus ? 0.12 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            offset: 1
            radius: width / 2
            shown: control.visualFocus
        }
    }
}
