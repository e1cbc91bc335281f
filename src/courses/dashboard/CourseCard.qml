import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Courses

// One owned course: cover (or placeholder), progress badge, name, teacher, counts and hours.
// The whole card is one tap target. Its properties are the rows of CourseListModel.
Basic.AbstractButton {
    id: card
    objectName: "course_card_" + courseId

    property string courseId
    property string name
    property string upperName
    property string avatarUrl
    property string teacherLine
    property string countLine
    property string hoursText
    property string ratioText
    property real ratioProgress

    implicitWidth: 300
    implicitHeight: 210 + 12 + nameText.height + 8 + (teacher.visible ? teacher.height : 0) + 4 + counts.height + 16
    hoverEnabled: true
    // The list is the Tab stop and hands focus to its current card (arrows move it); a pointer
    // press opens the course without taking focus.
    focusPolicy: Qt.NoFocus
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: card.name
    Accessible.onPressAction: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: AppCard {
        radius: 8
        elevation: card.hovered ? 2 : 1
        // The placeholder's colour, painted with the card.
        bandColor: placeholder.visible ? AppPalette.primary : "transparent"
        bandHeight: pictureArea.height
        Rectangle {
            anchors.fill: parent
            anchors.margins: -16
            radius: 8
            color: AppPalette.onSurface
            opacity: card.down || card.activeFocus ? 0.10 : card.hovered ? 0.05 : 0
            visible: opacity > 0
        }
    }

    contentItem: Item {
        FocusRing {
            radius: 8 + offset
            shown: card.activeFocus
        }
        // Picture area: the cover, or the placeholder when there is none or it failed.
        Item {
            id: pictureArea
            objectName: "course_card_picture"
            width: parent.width
            height: 210

            Item {
                id: placeholder
                objectName: "course_card_placeholder"
                anchors.fill: parent
                visible: cover.status !== CoverPicture.Ready
                // Its colour is the card's top band (the background).
                Icon {
                    anchors.centerIn: parent
                    name: "play"
                    size: 48
                    color: AppPalette.onPrimary
                }
            }
            CoverPicture {
                id: cover
                objectName: "course_card_cover"
                anchors.fill: parent
                topRadius: 8
                source: card.avatarUrl
                visible: status === CoverPicture.Ready
            }

            // Progress badge: the ring on a disc of the surface colour, painted as one picture.
            Item {
                objectName: "course_card_badge"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                width: 44
                height: 44
                CourseProgressRing {
                    anchors.centerIn: parent
                    size: 40
                    strokeWidth: 3
                    discColor: AppPalette.surface
                    discMargin: 2
                    value: card.ratioProgress
                    color: AppPalette.highlight
                    trackColor: AppPalette.outline
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: Math.round(value * 100) + "%"
                }
                Text {
                    objectName: "course_card_ratio"
                    anchors.centerIn: parent
                    text: card.ratioText
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: AppPalette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Column {
            anchors.top: pictureArea.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 0

            Text {
                id: nameText
                objectName: "course_card_name"
                width: parent.width
                text: card.upperName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Medium
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 8 }
            Text {
                id: teacher
                objectName: "course_card_teacher"
                width: parent.width
                visible: text !== ""
                text: card.teacherLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: AppPalette.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            Item {
                id: counts
                width: parent.width
                height: Math.max(countText.implicitHeight, 18)
                Text {
                    id: countText
                    objectName: "course_card_counts"
                    anchors.left: parent.left
                    anchors.right: hours.visible ? hours.left : parent.right
                    anchors.rightMargin: hours.visible ? 8 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.countLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: AppPalette.onSurfaceVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Row {
                    id: hours
                    objectName: "course_card_hours"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    visible: card.hoursText !== ""
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "clock"
                        size: 14
                        color: AppPalette.onSurfaceVariant
                    }
                    Text {
                        objectName: "course_card_hours_text"
                        text: card.hoursText
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: AppPalette.onSurfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
