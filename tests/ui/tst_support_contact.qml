import QtQuick
import QtTest
import ZxrStudy.Appearance
import ZxrStudyTest

// The floating "Liên hệ" button and its chooser over a page, with the real controller (a
// recording launcher stands in for the system's).
Item {
    id: root
    width: 900
    height: 700

    PreviewSupportContact { id: contact }

    SupportContactButtonHost {
        id: host
        anchors.fill: parent
        controller: contact
        signedIn: true
        session: ({ idUser: "101", messengerGroupUrl: "https://m.me/j/hocvien1" })
        currentRoute: "/"
    }

    TestCase {
        name: "SupportContact"
        when: windowShown

        function button() { return findChild(host, "support_contact_button") }
        function init() {
            host.signedIn = true;
            host.currentRoute = "/";
            root.width = 900;
        }

        function test_placementOnThePlayerPage_data() {
            return [
                { tag: "player at 900", route: "/player", width: 900, margin: 116 },
                { tag: "player at 1000", route: "/player", width: 1000, margin: 16 },
                { tag: "course page at 900", route: "/course-detail", width: 900, margin: 16 },
            ];
        }
        function test_placementOnThePlayerPage(data) {
            root.width = data.width;
            host.currentRoute = data.route;
            const b = button();
            verify(b.visible);
            compare(host.height - (b.y + b.height), data.margin);
            compare(host.width - (b.x + b.width), 16);
        }

        function test_hiddenWhenSignedOut() {
            host.signedIn = false;
            verify(!button().visible);
        }

        function test_chooserOpensTheStudentsGroup() {
            const b = button();
            compare(b.Accessible.name, "Liên hệ");
            mouseClick(b);
            tryCompare(contact, "chooserOpen", true);
            verify(!b.visible); // hidden while the chooser is open
            // A second press path cannot open a second chooser.
            const first = host.chooser;
            verify(first);
            host.openChooser();
            compare(host.chooser, first);
            const row = findChild(first.contentItem, "contact_option_messenger_1");
            verify(row);
            compare(row.Accessible.name, "Messenger");
            mouseClick(row);
            tryCompare(contact, "chooserOpen", false);
            compare(contact.opened(), ["https://m.me/j/hocvien1"]);
            verify(b.visible);
        }
    }
}
