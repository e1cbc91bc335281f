import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One find result: the kind's symbol, the title and below it where it sits, a forward arrow.
// Tapping anywhere on it, its texts included, chooses it.
Item {
    id: row

    property int kindValue: 0
    property string titleText
    property string subtitleText
    property bool divider: false
    signal chosen()

    height: texts.height + 24 + (divider ? 1 : 0)

    Accessible.role: Accessible.Button
    Accessible.name: titleText
    Accessible.description: subtitleText
    Accessible.onPressAction: row.chosen()
    // Its list hands it the keyboard focus (arrows move between results).
    Keys.onReturnPressed: row.chosen()
    Keys.onEnterPressed: row.chosen()
    Keys.onSpacePressed: row.chosen()

    Rectangle {
        visible: row.divider
        width: parent.width
        height: 1
        color: AppPalette.divider
    }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: row.divider ? 1 : 0
        color: AppPalette.onSurface
        opacity: mouse.pressed ? 0.10 : pointer.hovered ? 0.05 : 0
        visible: opacity > 0
    }
    FocusRing {
        anchors.topMargin: row.divider ? 1 : 0
        offset: 0
        shown: row.activeFocus
    }
    // Sees the pointer over the whole row, its selectable texts included (which take the hover
    // from the mouse area below them).
    HoverHandler { id: pointer }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.chosen()
    }

    Icon {
        id: symbol
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        size: 24
        name: ["course", "chapter", "lesson", "play-circle-outline", "document"][row.kindValue] || "search"
        color: AppPalette.primary
    }
    Column {
        id: texts
        anchors.left: symbol.right
        anchors.leftMargin: 16
        anchors.right: arrow.left
        anchors.rightMargin: 12
        y: 12 + (row.divider ? 1 : 0)
        spacing: 2
        // Selectable texts, at most 4 lines each; a plain click still chooses the row.
        SelectableText {
            objectName: "course_find_result_title"
            width: parent.width
            text: row.titleText
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 15
            textColor: AppPalette.onSurface
            pointed: pointer.hovered
            onTapped: row.chosen()
        }
        SelectableText {
            objectName: "course_find_result_subtitle"
            width: parent.width
            text: row.subtitleText
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 13
            textColor: AppPalette.onSurfaceVariant
            pointed: pointer.hovered
            onTapped: row.chosen()
        }
    }
    Icon {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        size: 20
        name: "arrow-forward"
        color: AppPalette.onSurfaceVariant
    }
}
