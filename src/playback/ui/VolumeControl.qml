import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Playback

// The volume button with its slider: hovering opens it, pressing the button pins it open, and
// a drag keeps it open until released; the volume is applied on release.
Item {
    id: control
    objectName: "player-volume-control"

    required property PlayerControlsController stateHolder
    property bool narrow: false
    signal bump()

    property bool hovered: false
    property bool pinned: false
    property bool dragging: false
    property bool expanded: false

    function expand() { if (!expanded) { expanded = true; bump(); } }
    function collapse() { if (expanded) { expanded = false; bump(); } }
    // A press anywhere outside the control unpins it.
    function pressedOutside() {
        pinned = false;
        if (!dragging)
            collapse();
    }

    implicitHeight: 36
    implicitWidth: expanded ? (narrow ? 96 : 120) : 36
    width: implicitWidth
    clip: true
    Behavior on implicitWidth { NumberAnimation { duration: 180 } }

    HoverHandler {
        onHoveredChanged: {
            control.hovered = hovered;
            if (hovered)
                control.expand();
            else if (!control.pinned && !control.dragging)
                control.collapse();
        }
    }

    PlayerRoundButton {
        id: button
        objectName: "player-volume-button"
        diameter: 36
        iconSize: 22
        iconName: control.stateHolder.volumeIcon(control.stateHolder.volume)
        toolTipText: "Âm lượng " + Math.round(control.stateHolder.volume) + "%"
        onClicked: {
            control.pinned = !control.pinned;
            if (control.pinned)
                control.expand();
            else
                control.collapse();
        }
    }

    Basic.Slider {
        id: slider
        objectName: "player-volume-slider"
        anchors.left: button.right
        anchors.right: parent.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: control.expanded
        from: 0
        to: 100
        stepSize: 0.5
        enabled: !control.stateHolder.volumeBusy
        focusPolicy: Qt.NoFocus
        Accessible.name: Math.round(control.stateHolder.volume) + "%"
        Binding on value { value: control.stateHolder.volume; when: !slider.pressed }
        onMoved: control.stateHolder.showVolume(value)
        onPressedChanged: {
            if (pressed) {
                control.dragging = true;
            } else {
                control.dragging = false;
                control.stateHolder.applyVolume(value);
                if (!control.hovered && !control.pinned)
                    control.collapse();
            }
        }
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 3
            radius: 1.5
            color: AppPalette.onVideoMuted
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 1.5
                color: AppPalette.onVideo
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 12
            height: 12
            radius: 6
            color: AppPalette.onVideo
        }
        Basic.ToolTip {
            parent: slider.handle
            visible: slider.pressed
            text: Math.round(control.stateHolder.volume) + "%"
        }
    }
}
