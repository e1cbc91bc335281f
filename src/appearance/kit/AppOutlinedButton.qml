import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// The outlined button: surface background, onSurface text, an outline border, at least 44 high.
Basic.Button {
    id: control

    property string iconName: ""
    readonly property color foreground: enabled ? AppPalette.onSurface : AppPalette.alpha(AppPalette.onSurface, 0.38)

    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 20
    rightPadding: 20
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

    contentItem: Row {
        spacing: 8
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

    background: Rectangle {
        implicitHeight: 44
        radius: 4
        color: AppPalette.surface
        border.width: 1
        border.color: control.enabled ? AppPalette.outline : AppPalette.alpha(AppPalette.outline, 0.6)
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
