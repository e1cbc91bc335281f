import QtQuick
import ZxrStudy.Appearance

// Asked before extra volume is switched on for the first time; only its buttons close it, and
// Escape takes the cancel button.
AppDialog {
    id: dialog
    objectName: "player-extra-volume-warning-dialog"

    property string multiplierText: "3"

    maximumWidth: 440
    iconName: "warning"
    iconColor: AppPalette.warning
    title: "Cảnh báo Extra Volume"
    message: "Extra Volume có thể làm âm thanh video lớn hơn bình thường đến " + dialog.multiplierText
        + "×. Hãy chỉnh âm lượng cơ bản về mức trung bình trước khi kích hoạt để tránh âm thanh quá lớn hoặc bị rè."
    declineText: "Huỷ"
    declineObjectName: "player-extra-volume-warning-cancel"
    acceptText: "Active Extra Volume"
    acceptObjectName: "player-extra-volume-warning-active"
    escapeDeclines: true
}
