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

    required property RouteScope route
    required property courseDetailArgs args
    required property CourseContentController content
    readonly property CourseContentController controller: content
    readonly property courseItem course: args.course
    // What the window is called while this page is on top.
    readonly property string windowTitle: course.name
    // What the find dialog searches: this course and, once loaded, its content.
    property CourseFindController findController: CourseFindController {}
    readonly property bool findDialogOpen: finder.isOpen

    // The element marked on the page, when there is one.
    property bool hasHighlight: false
    property courseFindTarget highlightedTarget
    property bool targetHandled: false
    // Which chapter tiles are open is kept by the chapters' model, since the list builds tiles
    // only while in sight.
    function isExpanded(chapterId) { return controller.chapterModel.isExpanded(chapterId) }
    function setExpanded(chapterId, open) { controller.chapterModel.setExpanded(chapterId, open) }

    function feedFind() { findController.feedFromCourseContent(course, controller) }

    function openFind() { finder.open() }

    CourseFindOpener {
        id: finder
        page: page
        controller: page.findController
        onAboutToOpen: page.feedFind()
        onChosen: choice => page.showTarget(choice.target)
    }

    function reactToState() {
        feedFind();
        if (!controller)
            return;
        if (controller.kind === CourseContentController.Error && controller.sessionKicked)
            AuthFlow.kickDetected(controller.message);
        if (controller.kind === CourseContentController.Loaded && !targetHandled && args.hasTarget) {
            targetHandled = true;
            scroller.afterFrame(() => page.showTarget(page.args.target));
        }
    }

    function openLesson(chapterId, lessonId, focusItemId) {
        // The contents go along, so the player page opened from the lesson need not fetch them again.
        const lesson = CourseRouteArgs.lesson(args, controller, chapterId, lessonId, focusItemId);
        if (!lesson)
            return false;
        Router.push("/lesson-videos", lesson);
        return true;
    }

    function showTarget(target) {
        if (!controller || controller.kind !== CourseContentController.Loaded)
            return;
        highlightedTarget = target;
        hasHighlight = true;
        switch (target.kind) {
        case CourseTargets.Course:
            scroller.showBeginning(true);
            break;
        case CourseTargets.Chapter:
        case CourseTargets.Lesson:
            if (target.chapterId !== "")
                revealChapter(target);
            break;
        case CourseTargets.Video:
        case CourseTargets.Resource:
            if (!openLesson(target.chapterId, target.lessonId, target.itemId))
                Notice.show("Không tìm thấy nội dung đã chọn.");
            break;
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
            if (target.lessonId === "") {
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
        title: page.course.name
        AppIconButton {
            objectName: "course_detail_find_button"
            iconName: "search"
            iconColor: AppPalette.onSurface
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
                        visible: page.hasHighlight && page.highlightedTarget.kind === CourseTargets.Course
                    }
                    Column {
                        id: headerColumn
                        width: parent.width
                        TextEdit {
                            objectName: "course_detail_name"
                            width: parent.width
                            text: page.course.name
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
                            text: page.course.companionLine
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
                            text: page.course.watchedLine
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
                required property LessonListModel lessons
                required property bool expanded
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
                    expanded: slot.expanded
                    marked: page.hasHighlight && CourseTargets.marksChapter(page.highlightedTarget, slot.chapterId)
                    markedLessonId: page.hasHighlight ? CourseTargets.markedLesson(page.highlightedTarget, slot.chapterId) : ""
                    onToggled: page.setExpanded(slot.chapterId, !expanded)
                    onLessonChosen: lessonId => page.openLesson(slot.chapterId, lessonId, "")
                }
            }
        }
    }
}
