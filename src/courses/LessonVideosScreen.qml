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

    // The page's own copy of the documents: a successful open marks the copy only.
    property var documents: (lesson.resources || []).slice()
    // item id -> its row.
    property var itemRows: ({})

    function openDocument(index) {
        const doc = documents[index];
        if (opener.isBusy(doc.id))
            return;
        opener.open(course.id || "", doc, session.idUser || "");
    }

    Component.onCompleted: {
        forceActiveFocus();
        if (focusItemId !== null && focusItemId !== "")
            scroller.ensureVisibleWithRetry(() => page.itemRows[page.focusItemId] || null, 4);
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

    Flickable {
        id: scroll
        objectName: "lesson_videos_scroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: page.parts.length > 0 || page.documents.length > 0
        contentWidth: width
        contentHeight: rows.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {}

        Column {
            id: rows
            y: 16
            width: Math.min(scroll.width - 32, 900)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Repeater {
                model: page.parts
                delegate: LessonItemRow {
                    required property var modelData
                    objectName: "video_row_" + modelData.id
                    width: rows.width
                    title: modelData.rowTitle
                    tinted: page.focusItemId !== null && modelData.id === page.focusItemId
                    onClicked: Router.push("/player", { userId: page.session.idUser || "",
                                                        courseId: page.course.id || "",
                                                        videoId: modelData.id, title: modelData.name })
                    Component.onCompleted: page.itemRows[modelData.id] = this
                    VideoStateIcon {
                        anchors.fill: parent
                        viewState: modelData.viewState
                    }
                }
            }

            Repeater {
                model: page.documents
                delegate: LessonItemRow {
                    required property var modelData
                    required property int index
                    objectName: "document_row_" + modelData.id
                    width: rows.width
                    title: modelData.rowTitle
                    tinted: page.focusItemId !== null && modelData.id === page.focusItemId
                    busy: opener.busyIds.indexOf(modelData.id) >= 0
                    opacity: modelData.downloaded ? 0.5 : 1
                    onClicked: page.openDocument(index)
                    Component.onCompleted: page.itemRows[modelData.id] = this
                    CourseIcon {
                        anchors.fill: parent
                        name: "document"
                        color: modelData.downloaded ? AppPalette.primary : AppPalette.onSurface
                    }
                }
            }
        }
    }
}
