import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// The text button: text in the secondary colour, a light overlay on hover and press.
Basic.Button {
    id: control

    readonly property color foreground: enabled ? AppPalette.secondary : AppPalette.alpha(AppPalette.onSurface, 0.38)

    implicitHeight: 40
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: 14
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

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: control.foreground
            opacity: !control.enabled ? 0 : control.down ? 0.10 : control.visualFocus ? 0.10 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            radius: 4 + offset
            shown: control.visualFocus
        }
    }
}
