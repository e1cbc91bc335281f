import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Playback

// The control layer over the video: -10 s, play/pause and +10 s in the centre; along the bottom
// the time, volume, extra volume, speed and full-screen controls above the progress slider.
// The page maps the keyboard onto the same actions (PlayerKeys).
FocusScope {
    id: controls
    objectName: "player-controls"

    // The page's stream driver: the controls read its controller and send it play, pause and seeks.
    property PlayerStreamController stream
    property string userId: ""
    property bool canSeek: true
    property bool fullScreen: false
    property bool narrow: false

    signal toggleFullScreen()
    signal bump()
    signal toggleVisibility()

    readonly property AdaptiveVideoController controller: stream ? stream.controller : null
    readonly property bool playing: controller ? controller.playing : false
    readonly property real positionMs: controller ? controller.positionMs : 0
    readonly property real durationMs: controller ? controller.durationMs : 0
    property var dragValue: undefined
    readonly property alias stateHolder: controlState
    readonly property alias warningDialog: warning

    PlayerControlsController {
        id: controlState
        stream: controls.stream
        canSeek: controls.canSeek
        userId: controls.userId
        onBump: controls.bump()
        onWarningRequested: warning.open()
    }

    ExtraVolumeWarningDialog {
        id: warning
        multiplierText: controlState.multiplierText
        onAnswered: activate => controlState.answerWarning(activate)
    }

    // A press on a spot without a control hides the controls; any press restarts the auto-hide.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            controls.bump();
            volume.pressedOutside();
            mouse.accepted = true;
        }
        onClicked: controls.toggleVisibility()
    }

    Row {
        id: centreRow
        anchors.centerIn: parent
        spacing: 45

        PlayerRoundButton {
            objectName: "player-seek-back"
            anchors.verticalCenter: parent.verticalCenter
            diameter: 52
            iconSize: 30
            enabled: controls.canSeek
            iconName: controls.canSeek ? "replay10" : "seek-locked"
            toolTipText: controls.canSeek ? "\u221210 giây" : "Hết lượt tua"
            onClicked: controlState.seekBy(-10000)
        }
        PlayerRoundButton {
            objectName: "player-play-pause"
            anchors.verticalCenter: parent.verticalCenter
            diameter: 68
            iconSize: 40
            iconName: controls.playing ? "pause" : "play"
            toolTipText: controls.playing ? "Tạm dừng" : "Phát"
            onClicked: controlState.togglePlay()
        }
        PlayerRoundButton {
            objectName: "player-seek-forward"
            anchors.verticalCenter: parent.verticalCenter
            diameter: 52
            iconSize: 30
            enabled: controls.canSeek
            iconName: controls.canSeek ? "forward10" : "seek-locked"
            toolTipText: controls.canSeek ? "+10 giây" : "Hết lượt tua"
            onClicked: controlState.seekBy(10000)
        }
    }

    Item {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: barColumn.implicitHeight + 16

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: AppPalette.alpha(AppPalette.videoBackground, 0.2) }
                GradientStop { position: 1.0; color: AppPalette.alpha(AppPalette.videoBackground, 0.9) }
            }
        }

        Column {
            id: barColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.bottomMargin: 6
            spacing: 2

            Row {
                id: barRow
                width: parent.width
                height: 40
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 12
                    color: AppPalette.videoControlFill
                    width: timeText.implicitWidth + 16
                    height: 24
                    Text {
                        textFormat: Text.PlainText
                        id: timeText
                        objectName: "player-time"
                        anchors.centerIn: parent
                        text: controlState.timeText(controls.positionMs) + " / " + controlState.timeText(controls.durationMs)
                        font.pixelSize: 12
                        color: AppPalette.onVideo
                        maximumLineCount: 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                VolumeControl {
                    id: volume
                    anchors.verticalCenter: parent.verticalCenter
                    stateHolder: controlState
                    narrow: controls.narrow
                    onBump: controls.bump()
                }

                ExtraVolumeToggle {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: controlState.supportsExtraVolume
                    stateHolder: controlState
                }

                Item {
                    height: 1
                    width: Math.max(0, barRow.width - x - speedButton.width - fullScreenButton.width - barRow.spacing * 2)
                }

                Basic.Button {
                    id: speedButton
                    objectName: "player-speed-button"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: Math.max(48, speedLabel.implicitWidth + 20)
                    implicitHeight: 32
                    hoverEnabled: true
                    focusPolicy: Qt.TabFocus
                    text: controlState.speedText
                    Accessible.role: Accessible.Button
                    Accessible.name: "Tốc độ phát"
                    Accessible.onPressAction: speedMenu.open()
                    Basic.ToolTip.visible: hovered && !speedMenu.visible
                    Basic.ToolTip.text: "Tốc độ phát"
                    Basic.ToolTip.delay: 400
                    onClicked: { controls.bump(); speedMenu.open(); }
                    contentItem: Text {
                        id: speedLabel
                        text: speedButton.text
                        color: AppPalette.onVideo
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: AppPalette.videoControlFill
                            opacity: speedButton.hovered ? 0.9 : 0.7
                        }
                        FocusRing {
                            radius: 16 + offset
                            border.color: AppPalette.onVideo
                            shown: speedButton.visualFocus
                        }
                    }
                    Basic.Menu {
                        id: speedMenu
                        objectName: "player-speed-menu"
                        y: -height
                        Repeater {
                            model: controlState.speeds()
                            Basic.MenuItem {
                                required property var modelData
                                objectName: "player-speed-" + modelData
                                text: controlState.speedLabel(modelData)
                                font.weight: modelData === controlState.speed ? Font.Bold : Font.Normal
                                Accessible.name: text
                                onTriggered: controlState.chooseSpeed(modelData)
                            }
                        }
                    }
                }

                PlayerRoundButton {
                    id: fullScreenButton
                    objectName: "player-fullscreen-button"
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 36
                    iconSize: 22
                    iconName: controls.fullScreen ? "fullscreen-exit" : "fullscreen"
                    toolTipText: controls.fullScreen ? "Thoát toàn màn hình" : "Toàn màn hình"
                    onClicked: { controls.bump(); controls.toggleFullScreen(); }
                }
            }

            Item {
                width: parent.width
                height: 20

                Basic.Slider {
                    id: progress
                    objectName: "player-progress-slider"
                    anchors.fill: parent
                    visible: controls.durationMs >= 1
                    enabled: controls.canSeek
                    from: 0
                    to: Math.max(1, controls.durationMs)
                    // A Tab stop; its arrows ask for the same 10-s steps as the buttons.
                    focusPolicy: Qt.TabFocus
                    Keys.onLeftPressed: controlState.seekBy(-10000)
                    Keys.onRightPressed: controlState.seekBy(10000)
                    Accessible.name: controlState.timeText(value)
                    value: Math.max(0, Math.min(to, controls.dragValue !== undefined ? controls.dragValue : controls.positionMs))
                    onMoved: {
                        controls.bump();
                        controls.dragValue = value;
                    }
                    onPressedChanged: {
                        if (pressed) {
                            controls.bump();
                            controls.dragValue = value;
                        } else if (controls.dragValue !== undefined) {
                            const released = controls.dragValue;
                            controls.dragValue = undefined;
                            controlState.seekToSlider(released);
                        }
                    }
                    background: Rectangle {
                        x: progress.leftPadding
                        y: progress.topPadding + progress.availableHeight / 2 - height / 2
                        width: progress.availableWidth
                        height: 4
                        radius: 2
                        color: AppPalette.onVideoMuted
                        Rectangle {
                            width: progress.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: progress.enabled ? AppPalette.primary : AppPalette.videoControlDisabled
                        }
                    }
                    handle: Rectangle {
                        x: progress.leftPadding + progress.visualPosition * (progress.availableWidth - width)
                        y: progress.topPadding + progress.availableHeight / 2 - height / 2
                        width: 14
                        height: 14
                        radius: 7
                        visible: progress.enabled
                        color: AppPalette.primary
                        FocusRing {
                            radius: width / 2
                            border.color: AppPalette.onVideo
                            shown: progress.visualFocus
                        }
                    }
                }
                Basic.ProgressBar {
                    objectName: "player-progress-pending"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: controls.durationMs < 1
                    indeterminate: true
                    height: 2
                }
            }
        }
    }
}
