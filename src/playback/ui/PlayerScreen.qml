import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Window
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Accounts
import ZxrStudy.Courses
import ZxrStudy.Playback

// The page behind "/player". The route made the player logic (already loading the video) and the
// course contents; the stream driver opens streams on the controller from the logic's states,
// keeps positions, runs the seeks and the overlay clicks; the chrome holder keeps the wake lock,
// the controls' auto-hide and the watermark. Narrow windows get the table of contents in a drawer, wide ones (>= 1000) beside
// the player; full screen shows only the player.
FocusScope {
    id: page
    objectName: "player_screen"

    required property RouteScope route
    required property playerArgs args
    required property PlayerLogic logic
    // The course's contents for the table of contents.
    required property CourseContentController content
    readonly property CourseContentController contents: content
    readonly property AdaptiveVideoController controller: driver.controller

    property bool fullScreen: false
    readonly property bool wide: width >= 1000 && !fullScreen
    readonly property string watermarkText: AuthFlow.session && AuthFlow.session.userName ? AuthFlow.session.userName : ""
    // The current video: the ready state's, or the route's while none is ready.
    readonly property string currentVideoId: logic && logic.hasReady ? logic.videoId : args.videoId

    function close() {
        if (fullScreen)
            setFullScreen(false);
        Router.pop();
    }

    // Back while in full screen leaves full screen instead of closing the page.
    function back() {
        if (fullScreen)
            setFullScreen(false);
        else
            close();
    }

    function setFullScreen(on) {
        if (on === fullScreen)
            return;
        // The app's window, or the host program's window when the app runs inside one.
        WindowMode.setFullScreen(page.Window.window, on);
        fullScreen = on;
    }

    // The failure panel's one button, by the first matching row.
    readonly property string panelAction: {
        if (!logic)
            return "close";
        if (logic.kind === PlayerLogic.Failed) {
            if (logic.kicked)
                return "kicked";
            if (logic.needsSignIn)
                return "signOut";
            if (logic.canRetry)
                return "retry";
            return "close";
        }
        if (logic.kind === PlayerLogic.Blocked && logic.accountLocked)
            return "signOut";
        return "close";
    }

    function runPanelAction() {
        if (panelAction === "kicked") {
            AuthFlow.kickDetected(logic.message);
            page.close();
        } else if (panelAction === "signOut") {
            AuthFlow.signOut();
            page.close();
        } else if (panelAction === "retry") {
            logic.retryLoad();
        } else {
            page.close();
        }
    }

    function selectVideo(videoId, title) {
        driver.selectVideo(args.courseId, videoId, title);
    }

    // What the window is called while this page is on top.
    readonly property string windowTitle: driver.pageTitle !== "" ? driver.pageTitle : args.title

    PlayerStreamController {
        id: driver
        logic: page.logic
        userId: page.args.userId
        onSignOutRequested: AuthFlow.signOut()
        onKickDetected: message => AuthFlow.kickDetected(message)
        onResumeQuestion: positionText => {
            resumePrompt.positionText = positionText;
            resumePrompt.open();
        }
    }
    PlayerChromeController {
        id: chrome
        controller: driver.controller
    }

    // The desktop's media keys and controls, and the dashboard's continue-watching row.
    PlayerMediaControls {
        objectName: "player_media_controls"
        driver: driver
        controls: controls.stateHolder
        courseName: page.args.courseName
        onRaiseRequested: {
            const window = page.Window.window;
            if (window) {
                window.raise();
                window.requestActivate();
            }
        }
    }
    WatchHistoryRecorder {
        driver: driver
    }

    Component.onCompleted: {
        if (driver.pageTitle === "")
            driver.pageTitle = page.args.title;
        forceActiveFocus();
    }
    // Closing: the stream driver saves and disposes the controller after the last write.
    Component.onDestruction: {
        if (fullScreen)
            setFullScreen(false);
        chrome.close();
        driver.close();
    }

    // The keyboard: the same actions as the controls' buttons (seeks through the same rules).
    // A focused text field or button takes its own keys first.
    Keys.onPressed: event => {
        const action = PlayerKeys.actionFor(event.key, event.modifiers, fullScreen);
        if (action === PlayerKeys.None)
            return;
        event.accepted = true;
        const state = controls.stateHolder;
        switch (action) {
        case PlayerKeys.TogglePlay: state.togglePlay(); break;
        case PlayerKeys.StepBack: state.seekBy(-PlayerKeys.stepMs); break;
        case PlayerKeys.StepForward: state.seekBy(PlayerKeys.stepMs); break;
        case PlayerKeys.VolumeUp: state.stepVolume(PlayerKeys.volumeStep); break;
        case PlayerKeys.VolumeDown: state.stepVolume(-PlayerKeys.volumeStep); break;
        case PlayerKeys.ToggleMute: state.toggleMute(); break;
        case PlayerKeys.ToggleFullScreen: setFullScreen(!fullScreen); break;
        case PlayerKeys.LeaveFullScreen: setFullScreen(false); break;
        }
    }

    Rectangle {
        anchors.fill: parent
        color: page.fullScreen ? AppPalette.videoBackground : AppPalette.background
    }

    // App bar: back, the title and, when narrow, the table of contents.
    Rectangle {
        id: appBar
        objectName: "player_app_bar"
        visible: !page.fullScreen
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? Math.max(56, titleText.implicitHeight + 16) : 0
        color: AppPalette.surface

        AppIconButton {
            id: backButton
            objectName: "player_back_button"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            toolTipText: "Quay lại"
            iconColor: AppPalette.onSurface
            contentItem: Item {
                Icon { anchors.centerIn: parent; name: "player-back"; size: 22; color: AppPalette.onSurface }
            }
            onClicked: page.back()
        }
        Text {
            id: titleText
            objectName: "player_title"
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: contentsButton.visible ? contentsButton.left : parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: driver.pageTitle !== "" ? driver.pageTitle : (page.args.title)
            textFormat: Text.PlainText
            color: AppPalette.onSurface
            font.pixelSize: 18
            font.weight: Font.DemiBold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AppIconButton {
            id: contentsButton
            objectName: "player_contents_button"
            visible: !page.wide
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            toolTipText: "Mục lục"
            contentItem: Item {
                Icon { anchors.centerIn: parent; name: "contents"; size: 22; color: AppPalette.onSurface }
            }
            onClicked: drawer.open()
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AppPalette.divider
        }
    }

    // Body: the player area and, when wide, the table of contents beside it.
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Item {
            id: area
            objectName: "player_area"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width - (sidePanel.visible ? sidePanel.width : 0)

            readonly property bool showsPlayer: page.logic !== null && page.logic.hasReady && driver.opened
            readonly property bool showsPanel: page.logic !== null
                && (page.logic.kind === PlayerLogic.Failed || page.logic.kind === PlayerLogic.Blocked)

            Rectangle {
                anchors.fill: parent
                color: AppPalette.videoBackground
                visible: area.showsPlayer || page.fullScreen
            }

            // The player view: video, shade, controls, overlays.
            Item {
                id: playerView
                objectName: "player_view"
                anchors.fill: parent
                visible: area.showsPlayer

                HoverHandler {
                    id: hover
                    onHoveredChanged: {
                        if (hovered)
                            chrome.showControls();
                        else
                            chrome.pointerLeft();
                    }
                    onPointChanged: if (hovered) chrome.showControls()
                }

                Item {
                    id: videoBox
                    objectName: "player_video_box"
                    width: Math.min(parent.width, parent.height * 16 / 9)
                    height: width * 9 / 16
                    anchors.centerIn: parent

                    VideoItem {
                        anchors.fill: parent
                        controller: driver.controller
                        backdropColor: AppPalette.videoBackground
                    }

                    Text {
                        id: watermark
                        objectName: "player_watermark"
                        visible: page.watermarkText !== ""
                        text: page.watermarkText
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: AppPalette.onVideo
                        opacity: 0.15
                        enabled: false
                        Accessible.ignored: true
                        x: (videoBox.width - width) * (chrome.watermarkX + 1) / 2
                        y: (videoBox.height - height) * (chrome.watermarkY + 1) / 2
                        Behavior on x { NumberAnimation { duration: 200 } }
                        Behavior on y { NumberAnimation { duration: 200 } }
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: !chrome.controlsVisible
                        onClicked: chrome.toggleControls()
                    }
                }

                Rectangle {
                    objectName: "player_shade"
                    anchors.fill: parent
                    visible: chrome.controlsVisible
                    color: AppPalette.alpha(AppPalette.videoBackground, 0.2)
                }

                PlayerControls {
                    id: controls
                    anchors.fill: parent
                    // Hidden controls stay in the Tab order: one taking the keyboard focus shows
                    // them, and they stay while it is there. Pointer presses on hidden controls
                    // only bring them back (the guard below).
                    readonly property bool shown: chrome.controlsVisible || activeFocus
                    opacity: shown ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                    onActiveFocusChanged: if (activeFocus) chrome.showControls()
                    stream: driver
                    userId: page.args.userId
                    canSeek: page.logic ? page.logic.canSeek : false
                    fullScreen: page.fullScreen
                    narrow: page.width < 360
                    onToggleFullScreen: page.setFullScreen(!page.fullScreen)
                    onBump: chrome.showControls()
                    onToggleVisibility: chrome.toggleControls()
                }
                MouseArea {
                    objectName: "player_controls_guard"
                    anchors.fill: controls
                    enabled: !controls.shown
                    onClicked: chrome.toggleControls()
                }

                OverlayLayerView {
                    id: overlays
                    anchors.fill: parent
                    visible: page.logic !== null && page.logic.overlays.length > 0
                    banners: page.logic ? page.logic.overlays : []
                    compact: !page.fullScreen
                    Connections {
                        target: driver.controller
                        function onPositionChanged(positionMs) { overlays.positionMs = positionMs }
                    }
                    onBannerClicked: (bannerId, url) => driver.overlayClicked(bannerId, url)
                }
            }

            Column {
                objectName: "player_loading"
                anchors.centerIn: parent
                spacing: 12
                visible: !area.showsPlayer && !area.showsPanel

                ProgressCircle {
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    objectName: "player_loading_message"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: text !== ""
                    text: page.logic && page.logic.kind === PlayerLogic.Loading ? page.logic.message : ""
                    textFormat: Text.PlainText
                    color: page.fullScreen ? AppPalette.onVideo : AppPalette.onSurfaceVariant
                    font.pixelSize: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            ErrorPanel {
                anchors.centerIn: parent
                width: Math.min(area.width - 32, 480)
                visible: area.showsPanel
                message: page.logic ? page.logic.message : ""
                buttonText: page.panelAction === "kicked" || page.panelAction === "signOut" ? "Đăng nhập lại"
                    : page.panelAction === "retry" ? "Thử lại (token mới)" : "Đóng"
                onActivated: page.runPanelAction()
            }
        }

        Loader {
            id: sidePanel
            objectName: "player_side_panel"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 360
            visible: page.wide
            active: page.wide
            sourceComponent: CourseContentsPanel {
                userId: page.args.userId
                courseId: page.args.courseId
                currentVideoId: page.currentVideoId
                closeOnSelect: false
                controller: page.contents
                onSelect: (videoId, title) => page.selectVideo(videoId, title)
            }
        }
    }

    Basic.Drawer {
        id: drawer
        objectName: "player_contents_drawer"
        edge: Qt.RightEdge
        width: Math.min(360, page.width * 0.85)
        height: page.height
        interactive: !page.wide && !page.fullScreen
        onOpened: if (drawerPanel.item) drawerPanel.item.bringCurrentIntoView(true)
        Loader {
            id: drawerPanel
            anchors.fill: parent
            active: !page.wide && !page.fullScreen
            sourceComponent: CourseContentsPanel {
                userId: page.args.userId
                courseId: page.args.courseId
                currentVideoId: page.currentVideoId
                closeOnSelect: true
                controller: page.contents
                onCloseRequested: drawer.close()
                onSelect: (videoId, title) => page.selectVideo(videoId, title)
            }
        }
    }
    onWideChanged: if (wide && drawer.opened) drawer.close()
    onFullScreenChanged: if (fullScreen && drawer.opened) drawer.close()

    ResumePrompt {
        id: resumePrompt
        onAnswered: accept => driver.answerResume(accept)
    }
    Connections {
        target: driver
        function onResumeAskingChanged() {
            if (!driver.resumeAsking && resumePrompt.opened)
                resumePrompt.close();
        }
    }
}
