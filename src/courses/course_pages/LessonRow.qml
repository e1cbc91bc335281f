import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One lesson inside a chapter tile: symbol, title, summary ("2 video · 1 tài liệu · 12:30"), chevron.
Item {
    id: row

    property string title
    property string summary
    property bool tinted: false
    // Set by the chapter tile, which holds the keyboard focus and walks its rows.
    property bool keyboardFocus: false
    signal clicked()

    implicitHeight: texts.height + 20
    height: implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + summary
    Accessible.onPressAction: row.clicked()

    Rectangle {
        objectName: "lesson_row_tint"
        anchors.fill: parent
        color: AppPalette.alpha(AppPalette.primary, 0.1)
        visible: row.tinted
    }
    Rectangle {
        anchors.fill: parent
        color: AppPalette.onSurface
        opacity: mouse.pressed ? 0.10 : mouse.containsMouse ? 0.05 : 0
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }

    Icon {
        id: symbol
        x: 32
        anchors.verticalCenter: parent.verticalCenter
        name: "lesson"
        size: 22
        color: AppPalette.onSurfaceVariant
    }
    Column {
        id: texts
        anchors.left: symbol.right
        anchors.leftMargin: 16
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "lesson_row_title"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "lesson_row_summary"
            width: parent.width
            text: row.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    FocusRing {
        offset: 0
        shown: row.keyboardFocus
    }
    Icon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron-right"
        color: AppPalette.onSurfaceVariant
    }
}
