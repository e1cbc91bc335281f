import QtQuick
import ZxrStudy.Appearance

// A video or document row of the lesson page: a card with a leading symbol (or a busy ring) and
// a title; tinted when it is the page's focus item.
AppCard {
    id: row

    property string title
    property bool tinted: false
    property bool busy: false
    default property alias leading: leadingBox.data
    signal clicked()

    padding: 0
    height: Math.max(56, titleText.implicitHeight + 24)

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: row.clicked()
    // Its list hands it the keyboard focus (arrows move between rows).
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Keys.onSpacePressed: row.clicked()

    Rectangle {
        objectName: "lesson_item_tint"
        anchors.fill: parent
        color: AppPalette.alpha(AppPalette.primary, 0.2)
        visible: row.tinted
    }
    Rectangle {
        anchors.fill: parent
        color: AppPalette.onSurface
        opacity: mouse.pressed ? 0.10 : mouse.containsMouse ? 0.05 : 0
    }
    FocusRing {
        radius: row.radius + offset
        shown: row.activeFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
    Item {
        id: leadingBox
        x: 16
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        visible: !row.busy
    }
    Item {
        x: 16
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        visible: row.busy
        ProgressCircle {
            objectName: "lesson_item_busy"
            anchors.centerIn: parent
            size: 22
            strokeWidth: 2
        }
    }
    Text {
        id: titleText
        objectName: "lesson_item_title"
        anchors.left: leadingBox.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
