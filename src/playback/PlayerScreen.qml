import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy

// The page behind "/player": the video in a 16:9 box, play/pause, the loading message and the
// failure panel. The route made the player logic and sent it LoadVideo; the session drives the
// controller from the logic's states.
FocusScope {
    id: page
    objectName: "player_screen"

    property RouteScope route
    readonly property var args: route ? route.args : ({})
    readonly property PlayerLogic logic: route && route.holders ? route.holders.logic : null

    function close() {
        Router.pop();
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

    PlayerSession {
        id: session
        logic: page.logic
        userId: page.args.userId || ""
        onSignOutRequested: AuthFlow.signOut()
        onKickDetected: message => AuthFlow.kickDetected(message)
        onSeekRefused: message => Notice.show(message)
    }

    Component.onCompleted: {
        if (session.pageTitle === "")
            session.pageTitle = page.args.title || "";
        forceActiveFocus();
    }
    Component.onDestruction: session.close()

    Rectangle {
        anchors.fill: parent
        color: AppPalette.background
    }

    Row {
        id: appBar
        x: 8
        y: 8
        width: parent.width - 16
        height: 48
        spacing: 8

        AppTextButton {
            objectName: "player_back_button"
            text: "Quay lại"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: page.close()
        }
        Text {
            objectName: "player_title"
            width: appBar.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: session.pageTitle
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
    }

    Item {
        id: area
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8

        readonly property bool showsPlayer: page.logic !== null && page.logic.hasReady && session.opened
        readonly property bool showsPanel: page.logic !== null
            && (page.logic.kind === PlayerLogic.Failed || page.logic.kind === PlayerLogic.Blocked)

        Rectangle {
            id: videoBox
            objectName: "player_video_box"
            width: Math.min(area.width, area.height * 16 / 9)
            height: width * 9 / 16
            anchors.centerIn: parent
            color: AppPalette.videoBackground
            visible: area.showsPlayer

            VideoItem {
                anchors.fill: parent
                controller: session.controller
                backdropColor: AppPalette.videoBackground
            }

            AppButton {
                objectName: "player_play_pause_button"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 12
                text: session.controller && session.controller.playing ? "Tạm dừng" : "Phát"
                onClicked: {
                    if (session.controller.playing)
                        session.controller.pause();
                    else
                        session.controller.play();
                }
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
                color: AppPalette.onSurfaceVariant
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Column {
            objectName: "player_error_panel"
            anchors.centerIn: parent
            width: Math.min(area.width - 32, 480)
            spacing: 16
            visible: area.showsPanel

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error"
                size: 48
                color: AppPalette.error
            }
            Text {
                objectName: "player_error_message"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.logic ? page.logic.message : ""
                textFormat: Text.PlainText
                color: AppPalette.onSurface
                font.pixelSize: 15
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppButton {
                objectName: "player_error_button"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.panelAction === "kicked" || page.panelAction === "signOut" ? "Đăng nhập lại"
                    : page.panelAction === "retry" ? "Thử lại (token mới)" : "Đóng"
                onClicked: page.runPanelAction()
            }
        }
    }
}
