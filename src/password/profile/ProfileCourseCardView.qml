import QtQuick
import ZxrStudy.Core
import ZxrStudy.Appearance

// One owned course on the profile page: its name in capitals, the paused badge, and the views
// granted, used (with the share) and left: a row of ProfileCourseListModel.
AppCard {
    id: card

    required property string name
    required property bool paused
    required property string granted
    required property string used
    required property string remaining

    padding: 16

    // "label ... value" on one line; the value's key names it for tests.
    component QuotaRow: Item {
        id: quota
        required property string key
        required property string label
        required property string value
        width: parent.width
        height: Math.max(labelText.implicitHeight, valueText.implicitHeight)
        Text {
            id: labelText
            anchors.left: parent.left
            anchors.right: valueText.left
            anchors.rightMargin: 12
            text: quota.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pointSize: 13
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: valueText
            objectName: "profile_course_" + quota.key
            anchors.right: parent.right
            text: quota.value
            textFormat: Text.PlainText
            font.pointSize: 13
            font.weight: Font.Medium
            color: AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: labelText.text + ": " + text
        }
    }

    Column {
        width: parent.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "profile_course_name"
                width: parent.width - (badge.visible ? badge.width + 8 : 0)
                text: card.name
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
                visible: card.paused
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

        QuotaRow { key: "granted"; label: "Tổng lượt xem được cấp"; value: card.granted }
        QuotaRow { key: "used"; label: "Tổng lượt đã dùng"; value: card.used }
        QuotaRow { key: "left"; label: "Còn lại"; value: card.remaining }
    }
}
