import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Accounts
import ZxrStudy.Courses

// Home page of a signed-in student: greeting, owned courses as cards, pull to refresh.
FocusScope {
    id: page
    objectName: "dashboard_screen"

    property var session: ({})
    property CourseListController controller: CourseListController {}
    // The find dialog sets this when it lands; until then the search button stays hidden.
    property Component findDialog: null
    property bool findDialogOpen: false

    signal signOutRequested()

    readonly property string userId: (session && session.idUser) || ""

    function openFind() {
        if (!findDialog || findDialogOpen)
            return;
        findDialogOpen = true;
        const dialog = findDialog.createObject(page, { session: page.session, controller: page.controller });
        if (dialog) {
            dialog.closed.connect(() => { page.findDialogOpen = false; dialog.destroy(); });
            dialog.open();
        } else {
            findDialogOpen = false;
        }
    }

    function refresh() { controller.refreshCourses(userId) }

    // Update checks when the page is first shown and whenever it is on top again; the update
    // services hook in here when they land.
    signal becameVisible()
    function routeBecameVisible() {
        Qt.callLater(() => { if (page.visible) page.becameVisible(); });
    }

    Component.onCompleted: {
        controller.loadCourses(userId);
        forceActiveFocus();
        routeBecameVisible();
    }

    Connections {
        target: page.controller
        function onStateChanged() {
            if (page.controller.kind === CourseListController.SessionEnded)
                AuthFlow.kickDetected(page.controller.message);
        }
    }
    Connections {
        target: Router
        function onDepthChanged() {
            if (Router.depth === 0)
                page.routeBecameVisible();
        }
    }

    Shortcut {
        sequences: ["Ctrl+F", "Meta+F"]
        enabled: page.activeFocus && page.findDialog !== null
        onActivated: page.openFind()
    }

    Rectangle {
        anchors.fill: parent
        color: AppPalette.background
    }

    // Header with the 3-pixel primary line.
    Rectangle {
        id: header
        objectName: "dashboard_header"
        width: parent.width
        height: 59
        z: 1
        color: AppPalette.surface

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -1
            spacing: 12
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/assets/images/logo.png"
                height: 32
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 64
                Accessible.ignored: true
            }
            Text {
                id: greeting
                objectName: "dashboard_greeting"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - 44 - 12)
                text: "Xin chào: " + ((page.session && page.session.name) || "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.Medium
                color: AppPalette.primary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -1
            spacing: 4
            CourseIconButton {
                objectName: "course_list_find_button"
                visible: page.findDialog !== null
                iconName: "search"
                toolTipText: "Tìm kiếm (Ctrl/Cmd+F)"
                onClicked: page.openFind()
            }
            ThemeModeButton {}
            CourseIconButton {
                objectName: "dashboard_profile_button"
                iconName: "person"
                toolTipText: "Hồ sơ"
                onClicked: Router.push("/profile", Object.assign({ session: page.session }, page.session))
            }
            CourseIconButton {
                objectName: "dashboard_sign_out_button"
                iconName: "logout"
                toolTipText: "Đăng xuất"
                onClicked: page.signOutRequested()
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 3
            color: AppPalette.primary
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ProgressCircle {
            objectName: "course_list_loading"
            anchors.centerIn: parent
            visible: page.controller.kind === CourseListController.Initial
                     || page.controller.kind === CourseListController.Loading
        }

        Column {
            objectName: "course_list_error"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            spacing: 12
            visible: page.controller.kind === CourseListController.Error
                     || page.controller.kind === CourseListController.SessionEnded
            Text {
                objectName: "course_list_message"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.controller.message
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            AppButton {
                objectName: "course_list_retry_button"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.controller.kind === CourseListController.Error
                text: "Thử lại"
                onClicked: page.controller.loadCourses(page.userId)
            }
        }

        Text {
            objectName: "course_list_empty"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: page.controller.kind === CourseListController.Loaded && courseGrid.count === 0
            text: "Bạn chưa đăng ký khóa học nào."
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: list
            objectName: "course_list"
            anchors.fill: parent
            visible: page.controller.kind === CourseListController.Loaded && courseGrid.count > 0
            contentWidth: width
            contentHeight: content.height
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {}

            // Pull to refresh: dragging past the top (mouse, touch) or scrolling up while at the
            // top (wheel, touchpad) far enough sends one refresh; the indicator ends with it.
            readonly property real pullThreshold: 72
            property real wheelPull: 0
            readonly property real pullDistance: Math.max(-verticalOvershoot, wheelPull)
            property bool pullArmed: false
            onVerticalOvershootChanged: if (dragging && -verticalOvershoot >= pullThreshold) pullArmed = true
            onDraggingChanged: {
                if (!dragging && pullArmed) {
                    pullArmed = false;
                    page.refresh();
                }
            }
            Timer {
                id: wheelRelease
                interval: 250
                onTriggered: list.wheelPull = 0
            }
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                target: null
                onWheel: (event) => {
                    const up = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 2;
                    if (list.atYBeginning && up > 0) {
                        list.wheelPull += up;
                        wheelRelease.restart();
                        if (list.wheelPull >= list.pullThreshold) {
                            list.wheelPull = 0;
                            page.refresh();
                        }
                    } else {
                        list.wheelPull = 0;
                        list.flick(0, 0);
                        const max = Math.max(0, list.contentHeight - list.height);
                        list.contentY = Math.max(0, Math.min(max, list.contentY - up * 2));
                    }
                }
            }

            Column {
                id: content
                width: Math.min(list.width, 1300)
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 16
                spacing: 16

                Text {
                    objectName: "course_list_section_title"
                    x: 16
                    text: "Các khóa bạn đã sở hữu"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: AppPalette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Grid {
                    id: grid
                    x: 16
                    width: content.width - 32
                    spacing: 16
                    columns: Math.max(1, Math.floor((width + spacing) / (280 + spacing)))
                    readonly property real cardWidth: (width - spacing * (columns - 1)) / columns

                    Repeater {
                        id: courseGrid
                        objectName: "course_grid"
                        model: page.controller.courses
                        delegate: CourseCard {
                            required property var modelData
                            course: modelData
                            width: grid.cardWidth
                            height: 390
                            // Cards scrolled out of sight leave the scene graph: with hundreds of
                            // courses, drawing only the visible rows keeps scrolling smooth.
                            readonly property real topInList: content.y + grid.y + y
                            visible: topInList + height >= list.contentY && topInList <= list.contentY + list.height
                            onClicked: Router.push("/course-detail",
                                                   { session: page.session, course: modelData, target: null })
                        }
                    }
                }

                Loader {
                    id: footer
                    objectName: "course_list_version_footer"
                    width: content.width
                    source: Router.hasPage("ZxrStudy.Updates", "VersionFooter") ? Router.pageUrl("ZxrStudy.Updates", "VersionFooter") : ""
                }
            }
        }

        // Pull indicator.
        Rectangle {
            objectName: "course_list_pull_indicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.min(list.pullDistance, list.pullThreshold) - height + 8
            width: 36
            height: 36
            radius: 18
            color: AppPalette.surface
            visible: list.visible && list.pullDistance > 4
            border.color: AppPalette.outline
            CourseIcon {
                anchors.centerIn: parent
                name: "arrow-down"
                size: 20
                rotation: list.pullDistance >= list.pullThreshold ? 180 : 0
                color: AppPalette.highlight
            }
        }
    }
}
