import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One lesson: its videos (each starts the player) and its documents (opened in the browser).
FocusScope {
    id: page
    objectName: "lesson_videos_screen"

    property RouteScope route
    property var args: route ? route.args : ({})
    readonly property var session: args.session || ({})
    readonly property var course: args.course || ({})
    readonly property var lesson: args.lesson || ({})
    readonly property var focusItemId: args.focusItemId === undefined ? null : args.focusItemId
    readonly property var parts: lesson.parts || []
    // What the window is called while this page is on top.
    readonly property string windowTitle: course.name || ""

    // The page's own copy of the documents: a successful open marks the copy only.
    property var documents: (lesson.resources || []).slice()
    // Videos, then documents: the rows of the page's list.
    readonly property var items: parts.map(p => Object.assign({ isVideo: true }, p))
                                      .concat(documents.map(d => Object.assign({ isVideo: false }, d)))

    function openDocument(index) {
        const doc = documents[index];
        if (opener.isBusy(doc.id))
            return;
        opener.open(course.id || "", doc, session.idUser || "");
    }

    Component.onCompleted: {
        forceActiveFocus();
        if (focusItemId !== null && focusItemId !== "") {
            const row = items.findIndex(item => item.id === focusItemId);
            if (row >= 0)
                scroller.afterFrame(() => scroller.showIndex(row, true));
        }
    }

    DocumentOpener {
        id: opener
        onFinished: (resourceId, outcome) => {
            if (outcome === DocumentOpener.Opened) {
                const copy = page.documents.slice();
                for (let i = 0; i < copy.length; ++i) {
                    if (copy[i].id === resourceId)
                        copy[i] = Object.assign({}, copy[i], { downloaded: true });
                }
                page.documents = copy;
            } else if (outcome === DocumentOpener.NotOpened) {
                Notice.show("Không mở được tài liệu.");
            }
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
        title: page.lesson.title || ""
        titleLines: 2
    }

    Text {
        objectName: "lesson_videos_empty"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: page.parts.length === 0 && page.documents.length === 0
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
        visible: page.items.length > 0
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
            required property var modelData
            required property int index
            width: scroll.width
            height: row.height
            LessonItemRow {
                id: row
                focus: true
                readonly property var item: slot.modelData
                // Documents are numbered among the documents, after the videos.
                readonly property int documentIndex: slot.index - page.parts.length
                objectName: (item.isVideo ? "video_row_" : "document_row_") + item.id
                x: (parent.width - width) / 2
                width: Math.min(scroll.width - 32, 900)
                title: item.rowTitle
                tinted: page.focusItemId !== null && item.id === page.focusItemId
                busy: !item.isVideo && opener.busyIds.indexOf(item.id) >= 0
                opacity: !item.isVideo && item.downloaded ? 0.5 : 1
                onClicked: {
                    if (item.isVideo)
                        Router.push("/player", { userId: page.session.idUser || "", courseId: page.course.id || "",
                                                 videoId: item.id, title: item.name, courseName: page.course.name || "",
                                                 content: page.args.content || null });
                    else
                        page.openDocument(documentIndex);
                }
                VideoStateIcon {
                    anchors.fill: parent
                    visible: row.item.isVideo
                    viewState: row.item.viewState || 0
                }
                CourseIcon {
                    anchors.fill: parent
                    visible: !row.item.isVideo
                    name: "document"
                    color: row.item.downloaded ? AppPalette.primary : AppPalette.onSurface
                }
            }
        }
    }
}
