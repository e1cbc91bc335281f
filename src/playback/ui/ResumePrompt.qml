import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import ZxrStudy.Appearance

// Offers to continue where the student stopped; neither a click outside nor Escape closes it.
Basic.Popup {
    id: dialog
    objectName: "video-resume-dialog"

    property string positionText: ""
    signal answered(bool accept)

    modal: true
    focus: true
    closePolicy: Basic.Popup.NoAutoClose
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    padding: 24

    T.Overlay.modal: Rectangle { color: AppPalette.scrim }

    background: Rectangle {
        radius: 16
        color: AppPalette.surface
    }

    contentItem: Column {
        // Enter takes the filled answer ("Tiếp tục"); Escape does nothing, as a click outside.
        focus: true
        Keys.onReturnPressed: acceptButton.clicked()
        Keys.onEnterPressed: acceptButton.clicked()
        spacing: 16
        Text {
            textFormat: Text.PlainText
            text: "Tiếp tục xem?"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: AppPalette.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "video-resume-message"
            width: dialog.availableWidth
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Bạn đã xem đến " + dialog.positionText + ". Bạn có muốn tiếp tục từ vị trí này không?"
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppTextButton {
                objectName: "video-resume-restart"
                text: "Xem từ đầu"
                onClicked: { dialog.close(); dialog.answered(false); }
            }
            AppButton {
                id: acceptButton
                objectName: "video-resume-accept"
                text: "Tiếp tục"
                onClicked: { dialog.close(); dialog.answered(true); }
            }
        }
    }
}
