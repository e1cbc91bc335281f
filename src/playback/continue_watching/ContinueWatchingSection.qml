import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Courses
import ZxrStudy.Playback

// The dashboard's "continue watching" row, above the course grid: the account's last unfinished
// videos on this machine (at most three, newest first). Choosing one opens the player through
// its usual route, whose resume prompt offers the saved position. Hidden while there is none.
Column {
    id: section
    objectName: "continue_watching"

    // The dashboard's course list (what the account owns) and its session.
    property CourseListController courseList
    property var session: ({})
    property ContinueWatchingController controller: ContinueWatchingController {
        courseList: section.courseList
        userId: (section.session && section.session.idUser) || ""
    }
    readonly property int columns: width >= 900 ? 3 : width >= 560 ? 2 : 1

    visible: controller.count > 0
    height: visible ? implicitHeight : 0
    spacing: 12
    topPadding: visible ? 16 : 0

    function open(row) {
        const args = controller.playerArgs(row);
        if (args.videoId)
            Router.push("/player", args);
    }

    // Back from the player (or any page above the dashboard): positions may have changed.
    Connections {
        target: Router
        function onDepthChanged() {
            if (Router.depth === 0)
                section.controller.reload();
        }
    }

    Text {
        objectName: "continue_watching_section_title"
        text: "Tiếp tục xem"
        textFormat: Text.PlainText
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: AppPalette.onSurface
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Grid {
        id: grid
        objectName: "continue_watching_list"
        width: section.width
        columns: section.columns
        columnSpacing: 16
        rowSpacing: 16
        Accessible.role: Accessible.List
        Accessible.name: "Tiếp tục xem"

        Repeater {
            model: section.controller.model
            delegate: ContinueWatchingCard {
                required property int index
                required property string videoId
                required title
                required courseName
                required positionText
                required progress
                required whenText
                required accessibleText
                objectName: "continue_watching_entry_" + videoId
                width: (grid.width - (section.columns - 1) * grid.columnSpacing) / section.columns
                onClicked: section.open(index)
            }
        }
    }
}
