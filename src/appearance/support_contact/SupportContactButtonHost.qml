import QtQuick
import QtQuick.Controls.Basic as Basic
import ZxrStudy.Core
import ZxrStudy.Appearance

// The floating "Liên hệ" button over every page of a signed-in student; it opens the chooser of
// support channels. Nothing is shown when contact is disabled or has no options, when nobody is
// signed in, or while the chooser is open. The shell gives the sign-in state and the session.
Item {
    id: host

    property SupportContactController controller: SupportContactController
    property bool signedIn: false
    property var session: ({})
    property string currentRoute: CurrentRouteTracker.currentRoute
    // The bottom safe-area inset (none on desktop windows).
    property real bottomInset: 0
    property Component chooserComponent: Component { ContactChooser {} }

    // The chooser on screen, if any.
    property ContactChooser chooser: null
    readonly property bool buttonShown: !!controller && controller.available && signedIn && !controller.chooserOpen

    function openChooser() {
        if (!controller || !controller.beginChooser(host.session || {}))
            return;
        const chooser = chooserComponent.createObject(host, { controller: host.controller });
        if (!chooser) {
            controller.endChooser();
            return;
        }
        host.chooser = chooser;
        chooser.closed.connect(() => {
            host.controller.endChooser();
            host.chooser = null;
            chooser.destroy();
        });
        chooser.chosen.connect((index) => {
            const notice = host.controller.choose(index);
            if (notice !== "")
                Notice.show(notice);
        });
        chooser.open();
    }

    Basic.Button {
        id: button
        objectName: "support_contact_button"
        visible: host.buttonShown
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: host.bottomInset + SupportContactController.buttonBottomMargin(host.currentRoute, host.width)
        width: Math.max(implicitContentWidth + 20, implicitContentHeight + 20)
        height: width
        padding: 10
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus

        Accessible.role: Accessible.Button
        Accessible.name: "Liên hệ"
        Accessible.onPressAction: host.openChooser()
        onClicked: host.openChooser()

        background: Item {
            // Elevation 6: a soft shadow in the scheme's shadow colour at 24 %, without shaders.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: -3
                radius: width / 2
                color: AppPalette.alpha(AppPalette.shadow, 0.24)
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: AppPalette.contactButton
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: AppPalette.onContactButton
                opacity: button.down ? 0.12 : button.visualFocus ? 0.12 : button.hovered ? 0.08 : 0
            }
            FocusRing {
                radius: width / 2
                shown: button.visualFocus
            }
        }
        contentItem: Column {
            spacing: 2
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "chat"
                size: 20
                color: AppPalette.onContactButton
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Liên hệ"
                textFormat: Text.PlainText
                font.pointSize: 10
                font.weight: Font.DemiBold
                color: AppPalette.onContactButton
                Accessible.ignored: true
            }
        }
    }
}
