import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One lesson: its videos (each starts the player) and its documents (opened in the browser).
FocusScope {
    id: page
    objectName: "lesson_videos_screen"

    required property RouteScope route
    required property lessonArgs args
    // The lesson's videos, then its documents.
    required property LessonItemListModel items
    // What the window is called while this page is on top.
    readonly property string windowTitle: args.courseName

    function openDocument(row) {
        const doc = items.documentAt(row);
        if (doc.id === "" || opener.isBusy(doc.id))
            return;
        opener.open(args.courseId, doc, args.userId);
    }

    Component.onCompleted: {
        forceActiveFocus();
        if (args.focusItemId !== "") {
            const row = items.rowOf(args.focusItemId);
            if (row >= 0)
                scroller.afterFrame(() => scroller.showIndex(row, true));
        }
    }

    DocumentOpener {
        id: opener
        onFinished: (resourceId, outcome) => {
            // A successful open marks the page's row only.
            if (outcome === DocumentOpener.Opened)
                page.items.markOpened(resourceId);
            else if (outcome === DocumentOpener.NotOpened)
                Notice.show("Không mở được tài liệu.");
        }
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
        title: page.args.lessonTitle
        titleLines: 2
    }

    Text {
        objectName: "lesson_videos_empty"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: page.items.count === 0
        text: "Bài học chưa có video / tài liệu."
        textFormat: Text.PlainText
        font.pixelSize: 15
        color: AppPalette.onSurfaceVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ListView {
        id: scroll
        objectName: "lesson_videos_scroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: page.items.count > 0
        model: page.items
        clip: true
        spacing: 8
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        // One Tab stop: the current row takes the focus, arrows move it, Enter opens it.
        activeFocusOnTab: true
        // A list filled after it was built has no current row yet.
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Accessible.role: Accessible.List
        Accessible.name: "Video và tài liệu"

        delegate: FocusScope {
            id: slot
            required property int index
            required property int kind
            required property string itemId
            required property string rowTitle
            required property string name
            required property int viewState
            required property bool downloaded
            readonly property bool isVideo: kind === LessonItemListModel.Video
            width: scroll.width
            height: row.height
            CourseContentRow {
                id: row
                focus: true
                partName: "lesson_item"
                onCard: true
                leadX: 16
                leadSize: 28
                busySize: 22
                gap: 16
                endPadding: 16
                verticalPadding: 24
                minimumHeight: 56
                titleSize: 14
                titleLines: 0
                objectName: (slot.isVideo ? "video_row_" : "document_row_") + slot.itemId
                x: (parent.width - width) / 2
                width: Math.min(scroll.width - 32, 900)
                title: slot.rowTitle
                tinted: page.args.focusItemId !== "" && slot.itemId === page.args.focusItemId
                busy: !slot.isVideo && opener.busyIds.indexOf(slot.itemId) >= 0
                opacity: !slot.isVideo && slot.downloaded ? 0.5 : 1
                onClicked: {
                    if (slot.isVideo)
                        Router.push("/player", CourseRouteArgs.player(page.args, slot.itemId, slot.name));
                    else
                        page.openDocument(slot.index);
                }
                VideoStateIcon {
                    anchors.fill: parent
                    visible: slot.isVideo
                    viewState: slot.viewState
                }
                Icon {
                    anchors.fill: parent
                    visible: !slot.isVideo
                    name: "document"
                    color: slot.downloaded ? AppPalette.primary : AppPalette.onSurface
                }
            }
        }
    }
}
