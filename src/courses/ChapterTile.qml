import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One chapter of the course page: "Chương n:" and its name, unfolding into lesson rows. Whether
// it is open belongs to the page, since the page's list may rebuild the tile at any time.
AppCard {
    id: tile
    objectName: "chapter_tile_" + chapterId

    property string chapterId
    property string numberLine
    property string title
    // LessonListModel of the chapter.
    property var lessons: null
    property var highlightedTarget: null
    property bool expanded: false

    signal toggled()
    signal lessonChosen(string lessonId)

    function lessonRow(lessonId) {
        return lessons && expanded ? lessonRepeater.itemAt(lessons.rowOf(lessonId)) : null;
    }

    padding: 0
    height: headerArea.height + (expanded ? lessonColumn.height + 8 : 0)

    Rectangle {
        objectName: "chapter_tile_tint"
        anchors.fill: parent
        color: AppPalette.alpha(AppPalette.primary, 0.1)
        visible: CourseTargets.marksChapter(tile.highlightedTarget, tile.chapterId)
    }

    Item {
        id: headerArea
        width: parent.width
        height: headerColumn.height + 24

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: tile.toggled()
        }

        Column {
            id: headerColumn
            x: 16
            y: 12
            width: parent.width - 32 - 32
            spacing: 2
            Text {
                objectName: "chapter_tile_number"
                text: tile.numberLine
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppPalette.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "chapter_tile_title"
                width: parent.width
                text: tile.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: Font.Medium
                color: AppPalette.onSurface
                Accessible.role: Accessible.Button
                Accessible.name: tile.numberLine + " " + text
                Accessible.onPressAction: tile.toggled()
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

        // A chapter holds a handful of lessons: they are built when the tile opens.
        Repeater {
            id: lessonRepeater
            model: tile.expanded ? tile.lessons : null
            delegate: LessonRow {
                required property string lessonId
                required title
                required summary
                width: lessonColumn.width
                objectName: "lesson_row_" + lessonId
                tinted: CourseTargets.marksLesson(tile.highlightedTarget, tile.chapterId, lessonId)
                onClicked: tile.lessonChosen(lessonId)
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
