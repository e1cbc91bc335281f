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
    // What the find dialog searches: every owned course and the content loaded for them.
    property CourseFindController findController: CourseFindController {}
    property bool findDialogOpen: false

    signal signOutRequested()

    readonly property string userId: (session && session.idUser) || ""

    function openFind() {
        if (findDialogOpen)
            return;
        findController.feedFromCourseList(controller);
        controller.requestContentLoad(userId);
        const dialog = findDialogComponent.createObject(page, {
            controller: page.findController, retry: () => page.controller.requestContentLoad(page.userId) });
        if (!dialog)
            return;
        findDialogOpen = true;
        dialog.finished.connect(choice => {
            page.findDialogOpen = false;
            dialog.destroy();
            if (!page.visible)
                return;
            page.forceActiveFocus();
            if (choice && choice.course)
                Router.push("/course-detail", { session: page.session, course: choice.course, target: choice.target });
        });
        dialog.open();
    }

    Component {
        id: findDialogComponent
        CourseFindDialog {}
    }

    function refresh() { controller.refreshCourses(userId) }

    // Update checks when the page is first shown and whenever it is on top again; the update
    // services hook in here when they land.
    signal becameVisible()
    function routeBecameVisible() {
        Qt.callLater(() => { if (page.visible) page.becameVisible(); });
    }

    Component.onCompleted: {
        findController.feedFromCourseList(controller);
        controller.loadCourses(userId);
        forceActiveFocus();
        routeBecameVisible();
    }

    Connections {
        target: page.controller
        function onStateChanged() {
            page.findController.feedFromCourseList(page.controller);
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
        enabled: page.activeFocus && !page.findDialogOpen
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
            visible: page.controller.kind === CourseListController.Loaded && list.count === 0
            text: "Bạn chưa đăng ký khóa học nào."
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The cards in a grid that builds only the rows in sight, so hundreds of courses scroll
        // as smoothly as a few. The column is at most 1300 wide and centred; the grid itself spans
        // the page so the wheel and the scroll bar work anywhere on it.
        GridView {
            id: list
            objectName: "course_list"
            anchors.fill: parent
            visible: page.controller.kind === CourseListController.Loaded && count > 0
            model: page.controller.courses
            clip: true
            // Cards leaving the view are handed to those entering it instead of being destroyed
            // and built again. (A larger cacheBuffer measured slower here: every extra row is
            // moved and culled on each frame by the software scene graph.)
            reuseItems: true
            // One Tab stop: the current card takes the focus, arrows move it, Enter opens it.
            activeFocusOnTab: true
            // A list filled after it was built has no current row yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: "Các khóa bạn đã sở hữu"
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragOverBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {}

            readonly property real columnWidth: Math.min(width, 1300)
            readonly property real spacing: 16
            readonly property int columns: Math.max(1, Math.floor((columnWidth - 32 + spacing) / (280 + spacing)))
            readonly property real cardHeight: 390
            leftMargin: (width - columnWidth) / 2 + 16
            cellWidth: (columnWidth - 32 + spacing) / columns
            cellHeight: cardHeight + spacing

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
                        const top = list.originY - list.topMargin;
                        const bottom = Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height);
                        list.contentY = Math.max(top, Math.min(bottom, list.contentY - up * 2));
                    }
                }
            }

            header: Item {
                width: list.columnWidth - 32
                height: continueWatching.height + sectionTitle.height + 32
                // The player's "continue watching" row, when the build has the player.
                Loader {
                    id: continueWatching
                    objectName: "continue_watching_slot"
                    width: parent.width
                    // A header that changes height keeps the cards in place and so slides itself
                    // out of sight above; a view that was at its top stays there.
                    property real shownHeight: 0
                    onHeightChanged: {
                        const grown = height - shownHeight;
                        shownHeight = height;
                        if (list.contentY - list.originY <= Math.max(0, grown) + 1)
                            Qt.callLater(list.positionViewAtBeginning);
                    }
                    Component.onCompleted: {
                        if (Router.hasPage("ZxrStudy.Playback", "ContinueWatchingSection"))
                            setSource(Router.pageUrl("ZxrStudy.Playback", "ContinueWatchingSection"),
                                      { courseList: page.controller, session: page.session });
                    }
                }
                Text {
                    id: sectionTitle
                    objectName: "course_list_section_title"
                    y: continueWatching.height + 16
                    text: "Các khóa bạn đã sở hữu"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    color: AppPalette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            delegate: CourseCard {
                required property int index
                required courseId
                required name
                required upperName
                required avatarUrl
                required teacherLine
                required countLine
                required hoursText
                required ratioText
                required ratioProgress
                width: list.cellWidth - list.spacing
                height: list.cardHeight
                onClicked: Router.push("/course-detail",
                                       { session: page.session, course: page.controller.courseAt(index), target: null })
            }

            footer: Loader {
                id: footer
                objectName: "course_list_version_footer"
                width: list.columnWidth - 32
                source: Router.hasPage("ZxrStudy.Updates", "VersionFooter") ? Router.pageUrl("ZxrStudy.Updates", "VersionFooter") : ""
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
