import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import ZxrStudy.Appearance
import ZxrStudy.Updates

// A required update: a card that cannot be dismissed, over a scrim that swallows every pointer and
// key input, offering only to update or to leave. Shown while `shown` is true; it has no state
// of its own. Both gate hosts use it with their own texts, keys and actions.
Basic.Popup {
    id: gate

    property bool shown: false
    property string cardKey
    property string message
    property string updateText
    property string updateKey
    property string exitText
    property string exitKey

    signal updatePressed()
    signal exitPressed()

    // Above every page, dialog and chooser.
    z: 10000
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(420, parent.width - 48) : 420
    modal: true
    dim: true
    focus: true
    closePolicy: Basic.Popup.NoAutoClose
    padding: 0
    visible: shown
    enter: null
    exit: null

    T.Overlay.modal: Rectangle {
        objectName: "update_gate_barrier"
        color: AppPalette.scrim
    }

    background: AppCard {
        objectName: gate.cardKey
        elevation: 8
        radius: 4
    }

    contentItem: FocusScope {
        implicitHeight: column.implicitHeight + 28 + 20
        focus: true
        // A page that takes the focus while the gate is up (a field focused when its data
        // arrives) gets no typing: the gate takes the focus back at once.
        onActiveFocusChanged: {
            if (!activeFocus && gate.opened)
                forceActiveFocus();
        }
        // Keys never reach the page under the gate; Tab still moves between the two buttons.
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
                event.accepted = true;
        }

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 28

            // A download arrow over a tray: the system update symbol.
            Canvas {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                renderTarget: Canvas.Image
                antialiasing: true
                Accessible.ignored: true
                readonly property color tint: AppPalette.primary
                onTintChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    ctx.scale(width / 24, height / 24);
                    ctx.fillStyle = tint;
                    ctx.beginPath();
                    ctx.path = "M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-1 5h2v5.2l2.3-2.3 1.4 1.4-4.7 4.7-4.7-4.7 1.4-1.4 2.3 2.3zm-4 9h10v2H7z";
                    ctx.fillRule = Qt.OddEvenFill;
                    ctx.fill();
                }
            }
            Item { width: 1; height: 16 }
            Text {
                objectName: "update_gate_title"
                width: parent.width
                text: "Cần cập nhật phiên bản mới"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppPalette.onSurface
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 12 }
            Text {
                objectName: "update_gate_message"
                width: parent.width
                text: gate.message
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: 15
                lineHeight: 1.25
                color: AppPalette.alpha(AppPalette.onSurface, 0.85)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 24 }
            AppButton {
                objectName: gate.updateKey
                width: parent.width
                text: gate.updateText
                focus: true
                onClicked: gate.updatePressed()
            }
            Item { width: 1; height: 8 }
            AppTextButton {
                objectName: gate.exitKey
                width: parent.width
                text: gate.exitText
                onClicked: gate.exitPressed()
            }
        }
    }
}
