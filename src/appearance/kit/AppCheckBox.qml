import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance

// A check box in the primary colour with its label in onSurface.
Basic.CheckBox {
    id: control

    font.pixelSize: 14
    spacing: 10
    padding: 6
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (enabled) control.toggle()
    Accessible.onToggleAction: if (enabled) control.toggle()

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 20
        implicitHeight: 20
        radius: 3
        color: control.checked ? (control.enabled ? AppPalette.primary : AppPalette.alpha(AppPalette.onSurface, 0.38)) : "transparent"
        border.width: control.checked ? 0 : 2
        border.color: control.enabled ? AppPalette.onSurfaceVariant : AppPalette.alpha(AppPalette.onSurface, 0.38)
        Canvas {
            anchors.fill: parent
            visible: control.checked
            property color tick: AppPalette.onPrimary
            onTickChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                ctx.strokeStyle = tick;
                ctx.lineWidth = 2.2;
                ctx.lineCap = "round";
                ctx.lineJoin = "round";
                ctx.beginPath();
                ctx.moveTo(width * 0.22, height * 0.52);
                ctx.lineTo(width * 0.42, height * 0.72);
                ctx.lineTo(width * 0.78, height * 0.3);
                ctx.stroke();
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            z: -1
            color: AppPalette.primary
            opacity: !control.enabled ? 0 : control.down ? 0.12 : control.visualFocus ? 0.12 : control.hovered ? 0.08 : 0
        }
    }

    background: Item {
        FocusRing {
            offset: 0
            radius: 4
            shown: control.visualFocus
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.enabled ? AppPalette.onSurface : AppPalette.alpha(AppPalette.onSurface, 0.38)
        verticalAlignment: Text.AlignVCenter
    }
}
