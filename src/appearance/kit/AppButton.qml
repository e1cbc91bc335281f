import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// The filled button: primary background, onPrimary text, at least 44 high, corners of 4.
// While `busy` it shows a small progress circle instead of its text.
Basic.Button {
    id: control

    property bool busy: false
    property string iconName: ""
    readonly property color foreground: enabled ? AppPalette.onPrimary : AppPalette.alpha(AppPalette.onSurface, 0.38)

    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 24
    rightPadding: 24
    topPadding: 10
    bottomPadding: 10
    font.pixelSize: 15
    font.weight: Font.DemiBold
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) control.clicked()
    // A focused button answers Enter too, not only Space: in a dialog it is the one the
    // student moved to, whatever the dialog's default.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Item {
        implicitWidth: control.busy ? 20 : row.implicitWidth
        implicitHeight: Math.max(20, row.implicitHeight)
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            visible: !control.busy
            Icon {
                visible: control.iconName !== ""
                name: control.iconName
                size: 18
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: control.text
                font: control.font
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        ProgressCircle {
            anchors.centerIn: parent
            visible: control.busy
            size: 20
            strokeWidth: 2
        }
    }

    background: Rectangle {
        implicitHeight: 44
        radius: 4
        color: control.enabled ? AppPalette.primary : AppPalette.alpha(AppPalette.onSurface, 0.12)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.foreground
            opacity: !control.enabled ? 0 : control.down ? 0.10 : control.visualFocus ? 0.10 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            radius: parent.radius + offset
            shown: control.visualFocus
        }
    }
}
