import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Appearance
import ZxrStudy.Playback

// One video to continue: its title, its course, where the student stopped and when. The whole
// card is one button (a Tab stop; Enter, Space or a click opens the player there).
Basic.AbstractButton {
    id: card

    property string title
    property string courseName
    property string positionText
    property real progress: -1
    property string whenText
    property string accessibleText

    implicitHeight: column.implicitHeight + 24
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 0

    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleText
    Accessible.onPressAction: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: AppCard {
        radius: 8
        elevation: card.hovered ? 2 : 1
        Rectangle {
            anchors.fill: parent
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
        Rectangle {
            id: playBadge
            x: 12
            y: 12
            width: 40
            height: 40
            radius: 20
            color: AppPalette.primary
            Icon {
                anchors.centerIn: parent
                name: "play"
                size: 24
                color: AppPalette.onPrimary
            }
        }
        Column {
            id: column
            anchors.left: playBadge.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 12
            spacing: 4
            Text {
                objectName: "continue_watching_title"
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Medium
                color: AppPalette.onSurface
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                objectName: "continue_watching_course"
                width: parent.width
                text: card.courseName
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: AppPalette.onSurfaceVariant
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Item { width: 1; height: 4 }
            // How far in, when the length is known.
            Rectangle {
                width: parent.width
                height: 4
                radius: 2
                visible: card.progress >= 0
                color: AppPalette.surfaceVariant
                Rectangle {
                    width: parent.width * Math.max(0, card.progress)
                    height: parent.height
                    radius: 2
                    color: AppPalette.primary
                }
            }
            Item {
                width: parent.width
                height: positionLine.implicitHeight
                Text {
                    id: positionLine
                    objectName: "continue_watching_position"
                    anchors.left: parent.left
                    anchors.right: whenLine.left
                    anchors.rightMargin: 8
                    text: card.positionText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppPalette.onSurfaceVariant
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Text {
                    id: whenLine
                    objectName: "continue_watching_when"
                    anchors.right: parent.right
                    text: card.whenText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppPalette.onSurfaceVariant
                    Accessible.ignored: true
                }
            }
        }
    }
}
