import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Courses

// A dense document row of the contents panel ("Tài liệu k: name").
Item {
    id: row
    objectName: "contents_document_" + itemId

    property string itemId
    property string title
    property bool dimmed: false
    property bool busy: false
    signal clicked()

    height: Math.max(44, titleText.implicitHeight + 12)
    opacity: dimmed ? 0.5 : 1

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: if (!row.busy) row.clicked()
    // Its list hands it the keyboard focus (arrows move between rows).
    Keys.onReturnPressed: if (!row.busy) row.clicked()
    Keys.onEnterPressed: if (!row.busy) row.clicked()
    Keys.onSpacePressed: if (!row.busy) row.clicked()

    Rectangle {
        anchors.fill: parent
        color: AppPalette.alpha(AppPalette.onSurface, mouse.pressed ? 0.10 : mouse.containsMouse ? 0.05 : 0)
    }
    FocusRing {
        offset: 0
        shown: row.activeFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: row.busy ? Qt.BusyCursor : Qt.PointingHandCursor
        onClicked: if (!row.busy) row.clicked()
    }
    Item {
        id: lead
        x: 12
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        Icon {
            anchors.fill: parent
            visible: !row.busy
            name: "document"
            color: row.dimmed ? AppPalette.primary : AppPalette.onSurface
        }
        ProgressCircle {
            anchors.centerIn: parent
            visible: row.busy
            size: 24
            strokeWidth: 2
        }
    }
    Text {
        id: titleText
        anchors.left: lead.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        font.pixelSize: 13
        color: AppPalette.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
