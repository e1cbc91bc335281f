import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Courses

// The player's table of contents: a filter field and the course's chapters with their lessons,
// videos and documents. The current video is marked; choosing another calls `select`.
Rectangle {
    id: panel
    objectName: "course_contents_panel"

    property string userId
    property string courseId
    property string currentVideoId
    property bool closeOnSelect: false
    property CourseContentController controller
    property string filter: ""

    // The student chose another video.
    signal select(string videoId, string title)
    // The drawer holding the panel must close (before `select` when closeOnSelect).
    signal closeRequested()

    readonly property CourseContentsListModel contents: CourseContentsListModel {
        controller: panel.controller
        filter: panel.filter
        currentVideoId: panel.currentVideoId
    }

    function bringCurrentIntoView(animated) {
        scroller.afterFrame(() => scroller.showIndex(panel.contents.currentRow, animated));
    }

    function choose(videoId, title) {
        if (videoId === "" || videoId === currentVideoId)
            return;
        if (closeOnSelect)
            closeRequested();
        select(videoId, title);
    }

    function openDocument(row) {
        const doc = contents.documentAt(row);
        if (doc.id === "" || opener.isBusy(doc.id))
            return;
        opener.open(courseId, doc, userId);
    }

    color: AppPalette.videoSurface

    property int lastKind: -1
    Component.onCompleted: {
        lastKind = controller ? controller.kind : -1;
        bringCurrentIntoView(false);
    }
    onCurrentVideoIdChanged: bringCurrentIntoView(true)
    Connections {
        target: panel.controller
        function onStateChanged() {
            const kind = panel.controller.kind;
            if (kind === CourseContentController.Loaded && panel.lastKind !== kind && panel.filter === "")
                panel.bringCurrentIntoView(false);
            panel.lastKind = kind;
        }
    }

    DocumentOpener {
        id: opener
        onFinished: (resourceId, outcome) => {
            if (outcome === DocumentOpener.Opened)
                panel.contents.markOpened(resourceId);
            else if (outcome === DocumentOpener.NotOpened)
                Notice.show("Không mở được tài liệu.");
        }
    }

    ViewReveal {
        id: scroller
        view: scroll
        owner: panel
    }

    Basic.TextField {
        id: field
        objectName: "course_contents_filter"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        leftPadding: 40
        placeholderText: "Tìm bài học / video"
        placeholderTextColor: AppPalette.onSurfaceVariant
        color: AppPalette.onSurface
        font.pixelSize: 14
        Accessible.name: placeholderText
        onTextChanged: panel.filter = text.trim()
        background: Rectangle {
            implicitHeight: 44
            radius: 4
            color: AppPalette.surface
            border.width: 1
            border.color: AppPalette.outline
            FocusRing {
                offset: 0
                radius: 4
                shown: field.activeFocus
            }
        }
        Icon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: AppPalette.onSurfaceVariant
        }
    }

    Item {
        anchors.top: field.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ProgressCircle {
            anchors.centerIn: parent
            visible: !panel.controller || panel.controller.kind === CourseContentController.Initial
                     || panel.controller.kind === CourseContentController.Loading
        }
        Text {
            objectName: "course_contents_error"
            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: panel.controller !== null && panel.controller.kind === CourseContentController.Error
            text: panel.controller ? panel.controller.message : ""
            textFormat: Text.PlainText
            color: AppPalette.onVideo
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "course_contents_no_match"
            anchors.centerIn: parent
            visible: panel.controller !== null && panel.controller.kind === CourseContentController.Loaded
                     && panel.contents.count === 0
            text: "Không tìm thấy bài học"
            textFormat: Text.PlainText
            color: AppPalette.onVideo
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // One flat list of chapter headers, lesson titles, videos and documents: only the rows in
        // sight are built, however long the course. Each row paints its slice of its chapter's card.
        ListView {
            id: scroll
            objectName: "course_contents_list"
            anchors.fill: parent
            visible: panel.contents.count > 0
            model: panel.contents
            clip: true
            topMargin: 4
            bottomMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            // One Tab stop: the keyboard walks the video and document rows only (arrows), starting
            // at the current video; Enter opens the row.
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: "Nội dung khóa học"
            function stepKeyRow(step) {
                for (let row = currentIndex + step; row >= 0 && row < count; row += step) {
                    if (panel.contents.isActionable(row)) {
                        currentIndex = row;
                        return true;
                    }
                }
                return false;
            }
            onActiveFocusChanged: {
                if (!activeFocus || panel.contents.isActionable(currentIndex))
                    return;
                if (panel.contents.currentRow >= 0)
                    currentIndex = panel.contents.currentRow;
                else if (!stepKeyRow(1))
                    stepKeyRow(-1);
            }
            // The list's own arrows would stop on headings.
            keyNavigationEnabled: false
            Keys.onUpPressed: stepKeyRow(-1)
            Keys.onDownPressed: stepKeyRow(1)
            Basic.ScrollBar.vertical: Basic.ScrollBar {
                policy: Basic.ScrollBar.AlwaysOn
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: 3
                    color: AppPalette.onVideoMuted
                }
            }

            delegate: FocusScope {
                id: slot
                required property int index
                required property int rowKind
                required property string chapterId
                required property string numberLine
                required property string title
                required property string itemId
                required property string duration
                required property int viewState
                required property bool downloaded
                required property bool current
                required property bool holdsCurrent
                required property bool lastInChapter
                readonly property bool opensCard: rowKind === CourseContentsListModel.ChapterRow
                // Chapter cards are 12 apart.
                readonly property real gap: opensCard && index > 0 ? 12 : 0

                width: scroll.width
                height: gap + (opensCard ? 8 : 0) + body.height + (lastInChapter ? 8 : 0)

                Rectangle {
                    id: face
                    objectName: slot.opensCard ? "contents_chapter_" + slot.chapterId : ""
                    x: 12
                    y: slot.gap
                    width: parent.width - 24
                    height: parent.height - slot.gap
                    color: AppPalette.surface
                    // The 2-pixel border of the card that holds the current video, slice by slice.
                    Rectangle { visible: slot.holdsCurrent; width: 2; height: parent.height; color: AppPalette.highlight }
                    Rectangle { visible: slot.holdsCurrent; x: parent.width - 2; width: 2; height: parent.height; color: AppPalette.highlight }
                    Rectangle {
                        objectName: "contents_chapter_border"
                        visible: slot.holdsCurrent && slot.opensCard
                        width: parent.width; height: 2; color: AppPalette.highlight
                    }
                    Rectangle {
                        visible: slot.holdsCurrent && slot.lastInChapter
                        y: parent.height - 2; width: parent.width; height: 2; color: AppPalette.highlight
                    }
                }

                Loader {
                    id: body
                    focus: true
                    x: 12
                    y: slot.gap + (slot.opensCard ? 8 : 0)
                    width: parent.width - 24
                    sourceComponent: slot.rowKind === CourseContentsListModel.ChapterRow ? chapterHeader
                                   : slot.rowKind === CourseContentsListModel.LessonRow ? lessonTitle
                                   : slot.rowKind === CourseContentsListModel.VideoRow ? videoRow : documentRow
                }

                Component {
                    id: chapterHeader
                    Column {
                        leftPadding: 12
                        rightPadding: 12
                        spacing: 2
                        bottomPadding: 4
                        Text {
                            objectName: "contents_chapter_number"
                            text: slot.numberLine
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: AppPalette.onSurfaceVariant
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            width: body.width - 24
                            text: slot.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 18
                            font.weight: Font.Medium
                            color: AppPalette.onSurface
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                Component {
                    id: lessonTitle
                    TextEdit {
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 6
                        bottomPadding: 2
                        text: slot.title
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: AppPalette.onSurface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Component {
                    id: videoRow
                    CourseContentRow {
                        focus: true
                        objectName: slot.current ? "course_contents_current_row" : "contents_video_" + slot.itemId
                        title: slot.title
                        subtitle: slot.duration
                        lineSpacing: 0
                        current: slot.current
                        onClicked: panel.choose(slot.itemId, slot.title)
                        Icon {
                            anchors.fill: parent
                            visible: slot.current
                            name: "play-circle"
                            color: AppPalette.primary
                        }
                        VideoStateIcon {
                            anchors.fill: parent
                            visible: !slot.current
                            viewState: slot.viewState
                        }
                    }
                }
                Component {
                    id: documentRow
                    CourseContentRow {
                        focus: true
                        objectName: "contents_document_" + slot.itemId
                        title: slot.title
                        opacity: slot.downloaded ? 0.5 : 1
                        busy: opener.busyIds.indexOf(slot.itemId) >= 0
                        onClicked: panel.openDocument(slot.index)
                        Icon {
                            anchors.fill: parent
                            name: "document"
                            color: slot.downloaded ? AppPalette.primary : AppPalette.onSurface
                        }
                    }
                }
            }
        }
    }
}
