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
    // Documents opened from this panel (ids).
    property var openedIds: ({})
    property Item currentRow: null

    // Called with the chosen video's page form.
    signal select(var video)
    // The drawer holding the panel must close (before `select` when closeOnSelect).
    signal closeRequested()

    readonly property var contents: controller && controller.kind === CourseContentController.Loaded
                                    ? controller.filteredContents(filter, currentVideoId) : []

    function bringCurrentIntoView(animated) {
        scroller.afterFrame(() => {
            if (panel.currentRow)
                scroller.scrollTo(panel.currentRow, animated);
            else
                scroller.afterFrame(() => { if (panel.currentRow) scroller.scrollTo(panel.currentRow, animated); });
        });
    }

    function choose(video) {
        if (video.id === currentVideoId)
            return;
        if (closeOnSelect)
            closeRequested();
        select(video);
    }

    function openDocument(doc) {
        if (opener.isBusy(doc.id))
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
            if (outcome === DocumentOpener.Opened) {
                const opened = Object.assign({}, panel.openedIds);
                opened[resourceId] = true;
                panel.openedIds = opened;
            } else if (outcome === DocumentOpener.NotOpened) {
                Notice.show("Không mở được tài liệu.");
            }
        }
    }

    EnsureVisible {
        id: scroller
        flickable: scroll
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
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? AppPalette.primary : AppPalette.outline
        }
        CourseIcon {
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
                     && panel.contents.length === 0
            text: "Không tìm thấy bài học"
            textFormat: Text.PlainText
            color: AppPalette.onVideo
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            id: scroll
            objectName: "course_contents_list"
            anchors.fill: parent
            visible: panel.contents.length > 0
            contentWidth: width
            contentHeight: chapterColumn.height + 4 + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {
                policy: Basic.ScrollBar.AlwaysOn
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: 3
                    color: AppPalette.onVideoMuted
                }
            }

            Column {
                id: chapterColumn
                x: 12
                y: 4
                width: scroll.width - 24
                spacing: 12

                Repeater {
                    model: panel.contents
                    delegate: AppCard {
                        id: chapterCard
                        required property var modelData
                        objectName: "contents_chapter_" + modelData.id
                        width: chapterColumn.width
                        padding: 0
                        height: chapterBody.height + 16

                        Column {
                            id: chapterBody
                            y: 8
                            width: parent.width
                            Column {
                                x: 12
                                width: parent.width - 24
                                spacing: 2
                                bottomPadding: 4
                                Text {
                                    objectName: "contents_chapter_number"
                                    text: chapterCard.modelData.numberLine
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: AppPalette.onSurfaceVariant
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                                Text {
                                    width: parent.width
                                    text: chapterCard.modelData.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 18
                                    font.weight: Font.Medium
                                    color: AppPalette.onSurface
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                            Repeater {
                                model: chapterCard.modelData.lessons
                                delegate: Column {
                                    id: lessonBlock
                                    required property var modelData
                                    width: chapterBody.width
                                    TextEdit {
                                        x: 12
                                        width: parent.width - 24
                                        topPadding: 6
                                        bottomPadding: 2
                                        text: lessonBlock.modelData.title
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
                                    Repeater {
                                        model: lessonBlock.modelData.parts
                                        delegate: ContentsVideoRow {
                                            required property var modelData
                                            width: lessonBlock.width
                                            video: modelData
                                            current: modelData.id === panel.currentVideoId
                                            onClicked: panel.choose(modelData)
                                            onCurrentChanged: if (current) panel.currentRow = this
                                            Component.onCompleted: if (current) panel.currentRow = this
                                            Component.onDestruction: if (panel.currentRow === this) panel.currentRow = null
                                        }
                                    }
                                    Repeater {
                                        model: lessonBlock.modelData.resources
                                        delegate: ContentsDocumentRow {
                                            required property var modelData
                                            width: lessonBlock.width
                                            document: modelData
                                            dimmed: modelData.downloaded || panel.openedIds[modelData.id] === true
                                            busy: opener.busyIds.indexOf(modelData.id) >= 0
                                            onClicked: panel.openDocument(modelData)
                                        }
                                    }
                                }
                            }
                        }

                        Rectangle {
                            objectName: "contents_chapter_border"
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 2
                            border.color: AppPalette.highlight
                            radius: chapterCard.radius
                            visible: chapterCard.modelData.holdsCurrent
                        }
                    }
                }
            }
        }
    }
}
