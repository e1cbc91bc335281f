import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// One owned course on the profile page: its name in capitals, the paused badge, and the views
// granted, used (with the share) and left, as ProfileCourseCard gives them.
AppCard {
    id: card

    // A ProfileCourseCard map: name, paused, granted, used, left.
    property var course: ({})

    padding: 16

    Column {
        width: parent.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "profile_course_name"
                width: parent.width - (badge.visible ? badge.width + 8 : 0)
                text: card.course.name || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                font.pointSize: 14
                font.weight: Font.Medium
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                id: badge
                objectName: "profile_course_paused"
                visible: card.course.paused === true
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 6
                radius: height / 2
                color: AppPalette.alpha(AppPalette.warning, 0.15)
                border.color: AppPalette.warning
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: "Tạm dừng"
                    textFormat: Text.PlainText
                    font.pointSize: 11
                    font.weight: Font.Medium
                    color: AppPalette.warning
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Repeater {
            model: [
                { key: "granted", label: "Tổng lượt xem được cấp" },
                { key: "used", label: "Tổng lượt đã dùng" },
                { key: "left", label: "Còn lại" }
            ]
            delegate: Item {
                required property var modelData
                width: parent.width
                height: Math.max(label.implicitHeight, value.implicitHeight)
                Text {
                    id: label
                    anchors.left: parent.left
                    anchors.right: value.left
                    anchors.rightMargin: 12
                    text: modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pointSize: 13
                    color: AppPalette.onSurfaceVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    id: value
                    objectName: "profile_course_" + modelData.key
                    anchors.right: parent.right
                    text: card.course[modelData.key] || ""
                    textFormat: Text.PlainText
                    font.pointSize: 13
                    font.weight: Font.Medium
                    color: AppPalette.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: label.text + ": " + text
                }
            }
        }
    }
}
