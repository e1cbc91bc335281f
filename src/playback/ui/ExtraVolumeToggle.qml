import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Playback

// Switches extra volume (amplification above 100 %) on and off; the first switch-on of each
// student asks through the warning dialog.
Basic.Button {
    id: control
    objectName: "player-extra-volume-toggle"

    required property PlayerControlsController stateHolder

    readonly property string toolTipText: (stateHolder.extraVolume ? "Tắt âm lượng tăng cường " : "Bật âm lượng tăng cường ")
        + stateHolder.multiplierText + "×"

    implicitWidth: Math.max(48, contentItem.implicitWidth + 16)
    implicitHeight: 36
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    enabled: !stateHolder.extraBusy
    checkable: false
    checked: stateHolder.extraVolume

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: stateHolder.extraVolume
    Accessible.name: toolTipText
    Accessible.onPressAction: if (enabled) control.clicked()
    Accessible.onToggleAction: if (enabled) control.clicked()

    Basic.ToolTip.visible: hovered
    Basic.ToolTip.text: toolTipText
    Basic.ToolTip.delay: 400

    onClicked: stateHolder.toggleExtraVolume()

    contentItem: Item {
        implicitWidth: stateHolder.extraBusy ? 20 : badge.implicitWidth
        implicitHeight: 36
        ProgressCircle {
            anchors.centerIn: parent
            visible: control.stateHolder.extraBusy
            size: 16
            strokeWidth: 2
            color: AppPalette.onVideo
        }
        Row {
            id: badge
            objectName: "player-extra-volume-badge"
            anchors.centerIn: parent
            visible: !control.stateHolder.extraBusy
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "volume-high"
                size: 18
                color: control.stateHolder.extraVolume ? AppPalette.warning : AppPalette.onVideo
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: "Extra"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: control.stateHolder.extraVolume ? AppPalette.warning : AppPalette.onVideo
                Accessible.ignored: true
            }
        }
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: AppPalette.videoControlFill
            border.width: control.stateHolder.extraVolume ? 1.5 : 0
            border.color: AppPalette.warning
            opacity: control.down ? 1 : control.hovered ? 0.9 : 0.7
        }
        FocusRing {
            radius: 18 + offset
            border.color: AppPalette.onVideo
            shown: control.visualFocus
        }
    }
}
