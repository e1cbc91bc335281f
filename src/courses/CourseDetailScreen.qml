import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Accounts
import ZxrStudy.Courses

// One course: header card and its chapters, each unfolding into lesson rows. A content address
// given by the route (or by the find dialog) is brought into view and marked.
FocusScope {
    id: page
    objectName: "course_detail_screen"

    property RouteScope route
    property var args: route ? route.args : ({})
    readonly property var session: args.session || ({})
    readonly property var course: args.course || ({})
    readonly property var routeTarget: args.target || null
    property CourseContentController controller: route && route.holders ? route.holders.content : null
    property Component findDialog: null
    property bool findDialogOpen: false

    property var highlightedTarget: null
    property bool targetHandled: false
    // chapter id -> its tile, filled as tiles are built.
    property var chapterTiles: ({})

    function openFind() {
        if (!findDialog || findDialogOpen)
            return;
        findDialogOpen = true;
        const dialog = findDialog.createObject(page, { session: page.session, course: page.course,
                                                       controller: page.controller });
        if (!dialog) {
            findDialogOpen = false;
            return;
        }
        dialog.closed.connect(() => { page.findDialogOpen = false; dialog.destroy(); });
        if (dialog.targetChosen)
            dialog.targetChosen.connect(target => page.showTarget(target));
        dialog.open();
    }

    function reactToState() {
        if (!controller)
            return;
        if (controller.kind === CourseContentController.Error && controller.sessionKicked)
            AuthFlow.kickDetected(controller.message);
        if (controller.kind === CourseContentController.Loaded && !targetHandled && routeTarget) {
            targetHandled = true;
            scroller.afterFrame(() => page.showTarget(page.routeTarget));
        }
    }

    function showTarget(target) {
        if (!controller || controller.kind !== CourseContentController.Loaded)
            return;
        highlightedTarget = target;
        const kind = CourseTargets.kindOf(target);
        if (kind === 0) {
            scroller.ensureVisibleWithRetry(() => headerCard, 3);
        } else if (kind === 1 || kind === 2) {
            if (target.chapterId === undefined || target.chapterId === null)
                return;
            revealChapter(target, 3);
        } else if (kind === 3 || kind === 4) {
            const found = controller.findLesson(target.chapterId || "", target.lessonId || "");
            if (!found.lesson) {
                Notice.show("Không tìm thấy nội dung đã chọn.");
                return;
            }
            Router.push("/lesson-videos", { session: session, course: course, chapter: found.chapter,
                                            lesson: found.lesson, focusItemId: target.itemId });
        }
    }

    function revealChapter(target, retries) {
        const tile = chapterTiles[target.chapterId];
        if (tile) {
            if (!tile.expanded)
                tile.expanded = true;
            if (target.lessonId === undefined || target.lessonId === null)
                scroller.afterFrame(() => scroller.scrollTo(tile, true));
            else
                scroller.ensureVisibleWithRetry(() => tile.lessonRow(target.lessonId), 4);
        } else if (retries > 0) {
            scroller.afterFrame(() => page.revealChapter(target, retries - 1));
        }
    }

    Component.onCompleted: {
        forceActiveFocus();
        reactToState();
    }

    Connections {
        target: page.controller
        function onStateChanged() { page.reactToState() }
    }

    Shortcut {
        sequences: ["Ctrl+F", "Meta+F"]
        enabled: page.activeFocus && page.findDialog !== null
        onActivated: page.openFind()
    }

    EnsureVisible {
        id: scroller
        flickable: scroll
        owner: page
    }

    Rectangle {
        anchors.fill: parent
        color: AppPalette.background
    }

    CourseAppBar {
        id: appBar
        title: page.course.name || ""
        CourseIconButton {
            objectName: "course_detail_find_button"
            visible: page.findDialog !== null
            iconName: "search"
            toolTipText: "Tìm kiếm (Ctrl/Cmd+F)"
            onClicked: page.openFind()
        }
    }

    Item {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ProgressCircle {
            anchors.centerIn: parent
            visible: !page.controller || page.controller.kind === CourseContentController.Initial
                     || page.controller.kind === CourseContentController.Loading
        }

        Text {
            objectName: "course_detail_error"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: page.controller !== null && page.controller.kind === CourseContentController.Error
            text: "Lỗi: " + (page.controller ? page.controller.message : "")
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            objectName: "course_detail_empty"
            anchors.centerIn: parent
            visible: page.controller !== null && page.controller.kind === CourseContentController.Loaded
                     && chapters.count === 0
            text: "Khóa học chưa có nội dung."
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: scroll
            objectName: "course_detail_scroll"
            anchors.fill: parent
            visible: page.controller !== null && page.controller.kind === CourseContentController.Loaded
                     && chapters.count > 0
            contentWidth: width
            contentHeight: column.height + 16 + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {}

            Column {
                id: column
                y: 16
                width: Math.min(scroll.width - 32, 900)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12

                AppCard {
                    id: headerCard
                    objectName: "course_detail_header"
                    width: parent.width
                    height: headerColumn.height + 32
                    Rectangle {
                        objectName: "course_detail_header_tint"
                        anchors.fill: parent
                        anchors.margins: -16
                        color: AppPalette.alpha(AppPalette.primary, 0.2)
                        visible: CourseTargets.marksCourseHeader(page.highlightedTarget)
                    }
                    Column {
                        id: headerColumn
                        width: parent.width
                        TextEdit {
                            objectName: "course_detail_name"
                            width: parent.width
                            text: page.course.name || ""
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 20
                            font.weight: Font.Medium
                            color: AppPalette.primary
                            selectionColor: AppPalette.alpha(AppPalette.primary, 0.3)
                            selectedTextColor: AppPalette.onSurface
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Item { width: 1; height: 8 }
                        Text {
                            objectName: "course_detail_companion"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: page.course.companionLine || ""
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: AppPalette.onSurfaceVariant
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Item { width: 1; height: 4 }
                        Text {
                            objectName: "course_detail_watched"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: page.course.watchedLine || ""
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: AppPalette.onSurfaceVariant
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                Repeater {
                    id: chapters
                    model: page.controller && page.controller.kind === CourseContentController.Loaded
                           ? page.controller.chapters : []
                    delegate: ChapterTile {
                        required property var modelData
                        width: column.width
                        chapter: modelData
                        highlightedTarget: page.highlightedTarget
                        onLessonChosen: lesson => Router.push("/lesson-videos", {
                            session: page.session, course: page.course, chapter: modelData,
                            lesson: lesson, focusItemId: null })
                        Component.onCompleted: page.chapterTiles[modelData.id] = this
                        Component.onDestruction: {
                            if (page.chapterTiles[modelData.id] === this)
                                delete page.chapterTiles[modelData.id];
                        }
                    }
                }
            }
        }
    }
}
