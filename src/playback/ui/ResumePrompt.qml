import QtQuick
import ZxrStudy.Appearance

// Offers to continue where the student stopped; neither a click outside nor Escape closes it.
AppDialog {
    id: dialog
    objectName: "video-resume-dialog"

    property string positionText: ""

    title: "Tiếp tục xem?"
    message: "Bạn đã xem đến " + dialog.positionText + ". Bạn có muốn tiếp tục từ vị trí này không?"
    messageObjectName: "video-resume-message"
    declineText: "Xem từ đầu"
    declineObjectName: "video-resume-restart"
    acceptText: "Tiếp tục"
    acceptObjectName: "video-resume-accept"
}
