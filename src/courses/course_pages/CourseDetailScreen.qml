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
    // What the window is called while this page is on top.
    readonly property string windowTitle: course.name || ""
    property CourseContentController controller: route && route.holders ? route.holders.content : null
    // What the find dialog searches: this course and, once loaded, its content.
    property CourseFindController findController: CourseFindController {}
    property bool findDialogOpen: false

    property var highlightedTarget: null
    property bool targetHandled: false
    // Ids of the open chapter tiles: kept here, since the list builds tiles only while in sight.
    property var expandedChapters: ({})

    function isExpanded(chapterId) { return expandedChapters[chapterId] === true }
    function setExpanded(chapterId, open) {
        if (isExpanded(chapterId) === open)
            return;
        const copy = Object.assign({}, expandedChapters);
        if (open)
            copy[chapterId] = true;
        else
            delete copy[chapterId];
        expandedChapters = copy;
    }

    function feedFind() { findController.feedFromCourseContent(course, controller) }

    function openFind() {
        if (findDialogOpen)
            return;
        feedFind();
        const dialog = findDialogComponent.createObject(page, { controller: page.findController });
        if (!dialog)
            return;
        findDialogOpen = true;
        dialog.finished.connect(choice => {
            page.findDialogOpen = false;
            dialog.destroy();
            if (!page.visible)
                return;
            page.forceActiveFocus();
            if (choice && choice.target)
                page.showTarget(choice.target);
        });
        dialog.open();
    }

    Component {
        id: findDialogComponent
        CourseFindDialog {}
    }

    function reactToState() {
        feedFind();
        if (!controller)
            return;
        if (controller.kind === CourseContentController.Error && controller.sessionKicked)
            AuthFlow.kickDetected(controller.message);
        if (controller.kind === CourseContentController.Loaded && !targetHandled && routeTarget) {
            targetHandled = true;
            scroller.afterFrame(() => page.showTarget(page.routeTarget));
        }
    }

    function openLesson(chapterId, lessonId, focusItemId) {
        const found = controller.findLesson(chapterId, lessonId);
        if (!found.lesson)
            return false;
        // The contents go along, so the player page opened from the lesson need not fetch them again.
        Router.push("/lesson-videos", { session: session, course: course, chapter: found.chapter,
                                        lesson: found.lesson, focusItemId: focusItemId, content: controller });
        return true;
    }

    function showTarget(target) {
        if (!controller || controller.kind !== CourseContentController.Loaded)
            return;
        highlightedTarget = target;
        const kind = CourseTargets.kindOf(target);
        if (kind === 0) {
            scroller.showBeginning(true);
        } else if (kind === 1 || kind === 2) {
            if (target.chapterId === undefined || target.chapterId === null)
                return;
            revealChapter(target);
        } else if (kind === 3 || kind === 4) {
            if (!openLesson(target.chapterId || "", target.lessonId || "", target.itemId))
                Notice.show("Không tìm thấy nội dung đã chọn.");
        }
    }

    // Opens the chapter's tile and, once it has been laid out, brings the tile or the lesson's
    // row into view. A chapter the course does not have is dropped silently.
    function revealChapter(target) {
        const row = controller.chapterModel.rowOf(target.chapterId);
        if (row < 0)
            return;
        setExpanded(target.chapterId, true);
        scroller.afterFrame(() => {
            if (target.lessonId === undefined || target.lessonId === null) {
                scroller.showIndex(row, true);
                return;
            }
            scroller.showIndex(row, true, slot => {
                const lessonRow = slot.lessonRow(target.lessonId);
                return lessonRow ? { y: lessonRow.mapToItem(slot, 0, 0).y, height: lessonRow.height } : null;
            });
        });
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
        enabled: page.activeFocus && !page.findDialogOpen
        onActivated: page.openFind()
    }

    ViewReveal {
        id: scroller
        view: scroll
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
                     && scroll.count === 0
            text: "Khóa học chưa có nội dung."
            textFormat: Text.PlainText
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Course header, then one tile per chapter; the list builds only the tiles in sight.
        ListView {
            id: scroll
            objectName: "course_detail_scroll"
            anchors.fill: parent
            visible: page.controller !== null && page.controller.kind === CourseContentController.Loaded
                     && count > 0
            model: page.controller ? page.controller.chapterModel : null
            clip: true
            spacing: 12
            topMargin: 16
            bottomMargin: 24
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {}
            // One Tab stop: the current chapter takes the focus; arrows walk chapters and the
            // lessons of an open one, Enter opens.
            activeFocusOnTab: true
            // A list filled after it was built has no current row yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: "Nội dung khóa học"

            readonly property real columnWidth: Math.min(width - 32, 900)

            header: Item {
                width: scroll.width
                height: headerCard.height + 12
                AppCard {
                    id: headerCard
                    objectName: "course_detail_header"
                    x: (parent.width - width) / 2
                    width: scroll.columnWidth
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
            }

            delegate: FocusScope {
                id: slot
                required property string chapterId
                required property string numberLine
                required property string title
                required property var lessons
                function lessonRow(lessonId) { return tile.lessonRow(lessonId) }
                width: scroll.width
                height: tile.height
                ChapterTile {
                    id: tile
                    focus: true
                    onKeyItemChanged: if (activeFocus && keyItem) scroller.keepInView(keyItem)
                    x: (parent.width - width) / 2
                    width: scroll.columnWidth
                    chapterId: slot.chapterId
                    numberLine: slot.numberLine
                    title: slot.title
                    lessons: slot.lessons
                    expanded: page.isExpanded(slot.chapterId)
                    highlightedTarget: page.highlightedTarget
                    onToggled: page.setExpanded(slot.chapterId, !expanded)
                    onLessonChosen: lessonId => page.openLesson(slot.chapterId, lessonId, null)
                }
            }
        }
    }
}
