import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import ZxrStudy.Appearance

// A modal question with two answers: a title (with a symbol before it when `iconName` is set), a
// message, a text button that declines and a filled button that accepts. Only its buttons close
// it; Enter takes the filled answer, Escape the declining one where `escapeDeclines` allows.
Basic.Popup {
    id: dialog

    property string title
    property string iconName: ""
    property color iconColor: AppPalette.onSurface
    property string message
    property string messageObjectName: ""
    property string declineText
    property string declineObjectName: ""
    property string acceptText
    property string acceptObjectName: ""
    property bool escapeDeclines: false
    property real maximumWidth: 420
    signal answered(bool accept)

    modal: true
    focus: true
    closePolicy: Basic.Popup.NoAutoClose
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(dialog.maximumWidth, (parent ? parent.width : dialog.maximumWidth) - 32)
    padding: 24

    T.Overlay.modal: Rectangle { color: AppPalette.scrim }

    background: Rectangle {
        radius: 16
        color: AppPalette.surface
    }

    contentItem: Column {
        focus: true
        Keys.onReturnPressed: acceptButton.clicked()
        Keys.onEnterPressed: acceptButton.clicked()
        Keys.onEscapePressed: event => {
            if (dialog.escapeDeclines)
                declineButton.clicked();
            else
                event.accepted = false;
        }
        spacing: 16
        Row {
            spacing: 12
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: dialog.iconName !== ""
                name: dialog.iconName
                size: 28
                color: dialog.iconColor
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.title
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: dialog.messageObjectName
            width: dialog.availableWidth
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: dialog.message
            font.pixelSize: 15
            color: AppPalette.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppTextButton {
                id: declineButton
                objectName: dialog.declineObjectName
                text: dialog.declineText
                onClicked: { dialog.close(); dialog.answered(false); }
            }
            AppButton {
                id: acceptButton
                objectName: dialog.acceptObjectName
                text: dialog.acceptText
                onClicked: { dialog.close(); dialog.answered(true); }
            }
        }
    }
}
