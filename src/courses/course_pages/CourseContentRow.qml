import QtQuick
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One row of a course's contents, as the course page's lessons, the lesson page's videos and
// documents and the player's table of contents draw them: a leading symbol (or a busy ring), a
// title and an optional second line, a trailing symbol; hover and press shading, a tint when the
// row is the one looked for, and the focus ring. On a card (the lesson page) or flat.
Item {
    id: row

    property string title
    property string subtitle
    // Prefix of the inner parts' object names ("lesson_row" gives lesson_row_title...).
    property string partName: "content_row"
    property bool onCard: false
    property bool tinted: false
    property real tintOpacity: 0.2
    // The current video of the player: shaded as such, and a tap does nothing.
    property bool current: false
    property bool busy: false
    // Set by a holder that walks its rows itself; otherwise the row's own keyboard focus.
    property bool keyboardFocus: activeFocus
    property real leadX: 12
    property real leadSize: 24
    property real busySize: 24
    // Space after the texts when there is no trailing symbol.
    property real endPadding: 12
    property real lineSpacing: 2
    property real gap: 12
    property real verticalPadding: 12
    property real minimumHeight: 44
    property int titleSize: 13
    property int subtitleSize: 12
    // 0: as many lines as the title takes.
    property int titleLines: 4
    default property alias leading: leadBox.data
    property alias trailing: trailBox.data
    signal clicked()

    function activate() {
        if (!row.current && !row.busy)
            row.clicked();
    }

    implicitHeight: Math.max(minimumHeight, texts.height + verticalPadding)
    height: implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: subtitle !== "" && !current ? title + ", " + subtitle : title
    Accessible.onPressAction: row.activate()
    // Its list hands it the keyboard focus (arrows move between rows).
    Keys.onReturnPressed: row.activate()
    Keys.onEnterPressed: row.activate()
    Keys.onSpacePressed: row.activate()

    AppCard {
        anchors.fill: parent
        padding: 0
        visible: row.onCard
    }
    Rectangle {
        objectName: row.partName + "_tint"
        anchors.fill: parent
        radius: row.onCard ? 2 : 0
        color: AppPalette.alpha(AppPalette.primary, row.tintOpacity)
        visible: row.tinted
    }
    Rectangle {
        anchors.fill: parent
        radius: row.onCard ? 2 : 0
        color: row.current ? AppPalette.primaryContainer
                           : AppPalette.alpha(AppPalette.onSurface, mouse.pressed ? 0.10 : mouse.containsMouse ? 0.05 : 0)
    }
    FocusRing {
        offset: row.onCard ? 3 : 0
        radius: row.onCard ? 2 + offset : 0
        shown: row.keyboardFocus
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: !row.current
        cursorShape: row.current ? Qt.ArrowCursor : row.busy ? Qt.BusyCursor : Qt.PointingHandCursor
        onClicked: row.activate()
    }
    Item {
        id: leadBox
        x: row.leadX
        width: row.leadSize
        height: row.leadSize
        anchors.verticalCenter: parent.verticalCenter
        visible: !row.busy
    }
    Item {
        x: row.leadX
        width: row.leadSize
        height: row.leadSize
        anchors.verticalCenter: parent.verticalCenter
        visible: row.busy
        ProgressCircle {
            objectName: row.partName + "_busy"
            anchors.centerIn: parent
            size: row.busySize
            strokeWidth: 2
        }
    }
    Column {
        id: texts
        anchors.left: leadBox.right
        anchors.leftMargin: row.gap
        anchors.right: trailBox.left
        anchors.rightMargin: trailBox.width > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.lineSpacing
        Text {
            objectName: row.partName + "_title"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: row.titleLines > 0 ? row.titleLines : 10000
            elide: row.titleLines > 0 ? Text.ElideRight : Text.ElideNone
            font.pixelSize: row.titleSize
            color: row.current ? AppPalette.onPrimaryContainer : AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: row.partName + "_summary"
            width: parent.width
            visible: text !== ""
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: row.subtitleSize
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Item {
        id: trailBox
        anchors.right: parent.right
        anchors.rightMargin: childrenRect.width > 0 ? 16 : row.endPadding
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
