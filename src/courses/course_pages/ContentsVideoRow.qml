import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Courses

// A dense video row of the contents panel. The current video is marked and does nothing on tap.
Item {
    id: row
    objectName: current ? "course_contents_current_row" : "contents_video_" + itemId

    property string itemId
    property string title
    property string duration
    property int viewState: 0
    property bool current: false
    signal clicked()

    height: Math.max(44, texts.height + 12)

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: if (!row.current) row.clicked()
    // Its list hands it the keyboard focus (arrows move between rows).
    Keys.onReturnPressed: if (!row.current) row.clicked()
    Keys.onEnterPressed: if (!row.current) row.clicked()
    Keys.onSpacePressed: if (!row.current) row.clicked()

    Rectangle {
        anchors.fill: parent
        color: row.current ? AppPalette.primaryContainer
                           : AppPalette.alpha(AppPalette.onSurface, mouse.pressed ? 0.10 : mouse.containsMouse ? 0.05 : 0)
    }
    FocusRing {
        offset: 0
        shown: row.activeFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: !row.current
        cursorShape: row.current ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: if (!row.current) row.clicked()
    }
    Item {
        id: lead
        x: 12
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        Icon {
            anchors.fill: parent
            visible: row.current
            name: "play-circle"
            color: AppPalette.primary
        }
        VideoStateIcon {
            anchors.fill: parent
            visible: !row.current
            viewState: row.viewState
        }
    }
    Column {
        id: texts
        anchors.left: lead.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 13
            color: row.current ? AppPalette.onPrimaryContainer : AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            visible: text !== ""
            text: row.duration
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
