import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import ZxrStudy.Appearance

// Asked before extra volume is switched on for the first time; only its buttons close it.
Basic.Popup {
    id: dialog
    objectName: "player-extra-volume-warning-dialog"

    property string multiplierText: "3"
    signal answered(bool activate)

    modal: true
    focus: true
    closePolicy: Basic.Popup.NoAutoClose
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    padding: 24

    T.Overlay.modal: Rectangle { color: AppPalette.scrim }

    background: Rectangle {
        radius: 16
        color: AppPalette.surface
    }

    contentItem: Column {
        // Enter takes the filled answer, Escape the cancel button.
        focus: true
        Keys.onReturnPressed: activeButton.clicked()
        Keys.onEnterPressed: activeButton.clicked()
        Keys.onEscapePressed: cancelButton.clicked()
        spacing: 16
        Row {
            spacing: 12
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "warning"
                size: 28
                color: AppPalette.warning
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: "Cảnh báo Extra Volume"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            width: dialog.availableWidth
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Extra Volume có thể làm âm thanh video lớn hơn bình thường đến " + dialog.multiplierText
                + "×. Hãy chỉnh âm lượng cơ bản về mức trung bình trước khi kích hoạt để tránh âm thanh quá lớn hoặc bị rè."
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppTextButton {
                id: cancelButton
                objectName: "player-extra-volume-warning-cancel"
                text: "Huỷ"
                onClicked: { dialog.close(); dialog.answered(false); }
            }
            AppButton {
                id: activeButton
                objectName: "player-extra-volume-warning-active"
                text: "Active Extra Volume"
                onClicked: { dialog.close(); dialog.answered(true); }
            }
        }
    }
}
