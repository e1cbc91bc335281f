import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One chapter of the course page: "Chương n:" and its name, unfolding into lesson rows.
AppCard {
    id: tile
    objectName: "chapter_tile_" + (chapter.id || "")

    property var chapter: ({})
    property var highlightedTarget: null
    property bool expanded: false
    // lesson id -> its row while the tile is expanded.
    property var lessonRows: ({})

    signal lessonChosen(var lesson)

    function lessonRow(lessonId) { return lessonRows[lessonId] || null }

    padding: 0
    height: headerArea.height + (expanded ? lessonColumn.height + 8 : 0)

    Rectangle {
        objectName: "chapter_tile_tint"
        anchors.fill: parent
        color: AppPalette.alpha(AppPalette.primary, 0.1)
        visible: CourseTargets.marksChapter(tile.highlightedTarget, tile.chapter.id || "")
    }

    Item {
        id: headerArea
        width: parent.width
        height: headerColumn.height + 24

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.expanded = !tile.expanded
        }

        Column {
            id: headerColumn
            x: 16
            y: 12
            width: parent.width - 32 - 32
            spacing: 2
            Text {
                objectName: "chapter_tile_number"
                text: tile.chapter.numberLine || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppPalette.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "chapter_tile_title"
                width: parent.width
                text: tile.chapter.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: Font.Medium
                color: AppPalette.onSurface
                Accessible.role: Accessible.Button
                Accessible.name: (tile.chapter.numberLine || "") + " " + text
                Accessible.onPressAction: tile.expanded = !tile.expanded
            }
        }
        CourseIcon {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: tile.expanded ? "expand-less" : "expand-more"
            color: AppPalette.onSurfaceVariant
        }
    }

    Column {
        id: lessonColumn
        anchors.top: headerArea.bottom
        width: parent.width
        visible: tile.expanded

        Repeater {
            model: tile.expanded ? (tile.chapter.lessons || []) : []
            delegate: LessonRow {
                required property var modelData
                width: lessonColumn.width
                lesson: modelData
                tinted: CourseTargets.marksLesson(tile.highlightedTarget, tile.chapter.id || "", modelData.id)
                onClicked: tile.lessonChosen(modelData)
                Component.onCompleted: tile.lessonRows[modelData.id] = this
                Component.onDestruction: {
                    if (tile.lessonRows[modelData.id] === this)
                        delete tile.lessonRows[modelData.id];
                }
            }
        }
    }

    // The 2-pixel border of an open tile.
    Rectangle {
        objectName: "chapter_tile_border"
        anchors.fill: parent
        color: "transparent"
        radius: tile.radius
        border.width: 2
        border.color: AppPalette.highlight
        visible: tile.expanded
    }
}
