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
    property LessonListModel lessons: null
    // The tile itself is the element the page marks; or the lesson of this id is.
    property bool marked: false
    property string markedLessonId
    property bool expanded: false
    // Where the keyboard is inside the tile: -1 the chapter's header, n its n-th lesson row. Up
    // and Down move it and leave the tile at either end (the list then moves to the next tile).
    property int keyRow: -1
    readonly property Item keyItem: keyRow < 0 ? headerArea : lessonRepeater.itemAt(keyRow)

    signal toggled()
    signal lessonChosen(string lessonId)

    function lessonRow(lessonId) {
        return lessons && expanded ? lessonRepeater.itemAt(lessons.rowOf(lessonId)) : null;
    }

    padding: 0
    height: headerArea.height + (expanded ? lessonColumn.height + 8 : 0)

    onExpandedChanged: if (!expanded) keyRow = -1
    onActiveFocusChanged: if (!activeFocus) keyRow = -1
    Accessible.role: Accessible.Button
    Accessible.name: keyRow < 0 || !keyItem ? numberLine + " " + title : keyItem.Accessible.name
    Keys.onPressed: event => event.accepted = handleKey(event.key)

    // Whether the tile used the key; Up and Down at either end are left to the list.
    function handleKey(key) {
        switch (key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            if (keyRow < 0)
                tile.toggled();
            else if (keyItem)
                keyItem.clicked();
            return true;
        case Qt.Key_Down:
            if (!expanded || keyRow >= lessonRepeater.count - 1)
                return false;
            keyRow += 1;
            return true;
        case Qt.Key_Up:
            if (keyRow < 0)
                return false;
            keyRow -= 1;
            return true;
        }
        return false;
    }

    Rectangle {
        objectName: "chapter_tile_tint"
        anchors.fill: parent
        color: AppPalette.alpha(AppPalette.primary, 0.1)
        visible: tile.marked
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
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: tile.expanded ? "expand-less" : "expand-more"
            color: AppPalette.onSurfaceVariant
        }
        FocusRing {
            offset: 0
            radius: tile.radius
            shown: tile.activeFocus && tile.keyRow < 0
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
            delegate: CourseContentRow {
                required property string lessonId
                required property int index
                required title
                required property string summary
                width: lessonColumn.width
                objectName: "lesson_row_" + lessonId
                partName: "lesson_row"
                subtitle: summary
                leadX: 32
                leadSize: 22
                gap: 16
                verticalPadding: 20
                minimumHeight: 0
                titleSize: 14
                subtitleSize: 13
                titleLines: 0
                tintOpacity: 0.1
                tinted: tile.markedLessonId !== "" && tile.markedLessonId === lessonId
                keyboardFocus: tile.activeFocus && tile.keyRow === index
                onClicked: tile.lessonChosen(lessonId)
                Icon {
                    anchors.fill: parent
                    name: "lesson"
                    color: AppPalette.onSurfaceVariant
                }
                trailing: Icon {
                    name: "chevron-right"
                    color: AppPalette.onSurfaceVariant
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
