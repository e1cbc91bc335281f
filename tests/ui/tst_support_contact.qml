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

    // A controller whose first channel's picture cannot be loaded.
    QtObject {
        id: missingPicture
        property bool chooserOpen: false
        function rows() {
            return [{ provider: "zalo", label: "Zalo", icon: "qrc:/assets/images/contact/no-such-picture.svg" },
                    { provider: "phone", label: "Gọi điện", icon: "qrc:/assets/images/contact/phone.svg" }];
        }
    }

    Component {
        id: chooserComponent
        ContactChooser {}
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

        // Below 600 logical pixels a bottom sheet across the window; from 600 a 400-wide dialog.
        function test_sheetOrDialogByWindowWidth_data() {
            return [
                { tag: "599", width: 599, sheet: true },
                { tag: "600", width: 600, sheet: false },
                { tag: "900", width: 900, sheet: false },
            ];
        }
        function test_sheetOrDialogByWindowWidth(data) {
            const window = root.Window.window;
            const oldWidth = window.width;
            window.width = data.width;
            try {
                const chooser = createTemporaryObject(chooserComponent, root, { controller: contact });
                chooser.open();
                tryCompare(chooser, "opened", true);
                compare(chooser.sheet, data.sheet);
                compare(findChild(chooser.contentItem, "contact_chooser_handle").visible, data.sheet);
                if (data.sheet) {
                    compare(chooser.width, data.width);
                    compare(chooser.y + chooser.height, window.height);
                } else {
                    compare(chooser.width, 400);
                    compare(chooser.x, (data.width - 400) / 2);
                }
                chooser.close();
                tryCompare(chooser, "visible", false);
            } finally {
                window.width = oldWidth;
            }
        }

        // A channel whose picture cannot be loaded shows the generic symbol instead; the others
        // keep their pictures.
        function test_missingPictureFallsBackToTheGenericSymbol() {
            const chooser = createTemporaryObject(chooserComponent, root, { controller: missingPicture });
            chooser.open();
            tryCompare(chooser, "opened", true);
            const shown = [];
            for (const name of ["contact_option_zalo_0", "contact_option_phone_1"]) {
                const row = findChild(chooser.contentItem, name);
                verify(row, name);
                const parts = row.contentItem.children;
                let picture = null, symbol = null;
                for (let i = 0; i < parts.length; ++i) {
                    if (parts[i].sourceSize !== undefined)
                        picture = parts[i];
                    else if (parts[i].name === "contact")
                        symbol = parts[i];
                }
                verify(picture && symbol, name + ": picture and symbol");
                tryVerify(() => picture.status !== Image.Loading);
                shown.push(symbol.visible ? "symbol" : "picture");
            }
            compare(shown, ["symbol", "picture"]);
            chooser.close();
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
