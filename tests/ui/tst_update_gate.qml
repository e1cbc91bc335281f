import QtQuick
import QtQuick.Controls.Basic as Basic
import QtTest
import ZxrStudy.Updates

// The update gates over a page: nothing below can be clicked, typed into or reached by a
// shortcut while a gate is up; the gate goes only when its service clears the flag.
Item {
    id: root
    width: 900
    height: 700

    QtObject {
        id: desktopService
        property bool active: true
        property bool mandatoryUpdatePending: false
        property int installs: 0
        property int exits: 0
        function startMandatoryInstall() { installs += 1 }
        function exitApp() { exits += 1 }
    }
    QtObject {
        id: mobileService
        property bool active: true
        property bool updateRequired: false
        property string gateMessage: "Phiên bản 9.9.0 sửa lỗi phát video. Vui lòng cập nhật."
        property int downloads: 0
        property int exits: 0
        function openDownload() { downloads += 1 }
        function exitForUpdate() { exits += 1 }
    }

    Basic.Button {
        id: pageButton
        x: 40; y: 40; width: 200; height: 60
        text: "Trang"
        property int clicks: 0
        onClicked: clicks += 1
    }
    Basic.TextField { id: field; x: 40; y: 140; width: 300 }
    Shortcut {
        id: shortcut
        sequence: "Ctrl+K"
        property int fired: 0
        onActivated: fired += 1
    }

    MobileUpdateGateHost { id: mobileHost; anchors.fill: parent; service: mobileService }
    DesktopUpdateGateHost { id: desktopHost; anchors.fill: parent; service: desktopService }

    TestCase {
        name: "UpdateGate"
        when: windowShown

        function cleanup() {
            desktopService.mandatoryUpdatePending = false;
            mobileService.updateRequired = false;
            pageButton.clicks = 0;
            field.text = "";
            shortcut.fired = 0;
        }

        function test_desktopGateBlocksThePageBelow() {
            desktopService.mandatoryUpdatePending = true;
            const gate = desktopHost.gate;
            tryCompare(gate, "opened", true);
            compare(gate.cardKey, "desktop_mandatory_update_gate");
            mouseClick(pageButton);
            mouseClick(root, 880, 680); // a tap on the barrier does nothing either
            compare(pageButton.clicks, 0);
            field.forceActiveFocus();
            keyClick(Qt.Key_A);
            keySequence("Ctrl+K");
            compare(field.text, "");
            compare(shortcut.fired, 0);
            verify(gate.visible);

            // "Cập nhật ngay" asks for the interactive install and the gate stays.
            const update = findChild(gate.contentItem, "desktop_mandatory_update_button");
            verify(update);
            compare(update.text, "Cập nhật ngay");
            mouseClick(update);
            compare(desktopService.installs, 1);
            verify(gate.opened);
            const exit = findChild(gate.contentItem, "desktop_mandatory_exit_button");
            compare(exit.text, "Thoát ứng dụng");
            exit.Accessible.pressAction();
            compare(desktopService.exits, 1);

            // "update not available" clears the flag: the page is usable again.
            desktopService.mandatoryUpdatePending = false;
            tryCompare(gate, "visible", false);
            mouseClick(pageButton);
            compare(pageButton.clicks, 1);
        }

        function test_mobileGateShowsTheServersMessage() {
            mobileService.updateRequired = true;
            const gate = mobileHost.gate;
            tryCompare(gate, "opened", true);
            compare(findChild(gate.contentItem, "update_gate_message").text, mobileService.gateMessage);
            compare(findChild(gate.contentItem, "update_gate_title").text, "Cần cập nhật phiên bản mới");
            const update = findChild(gate.contentItem, "mobile_mandatory_update_button");
            compare(update.text, "Cập nhật");
            mouseClick(update);
            compare(mobileService.downloads, 1);
            const cancel = findChild(gate.contentItem, "mobile_mandatory_cancel_button");
            compare(cancel.text, "Hủy");
            mouseClick(cancel);
            compare(mobileService.exits, 1);
            mouseClick(pageButton);
            compare(pageButton.clicks, 0);
        }

        function test_inactiveServiceShowsNothing() {
            desktopService.active = false;
            desktopService.mandatoryUpdatePending = true;
            wait(50);
            verify(!desktopHost.gate.visible);
            mouseClick(pageButton);
            compare(pageButton.clicks, 1);
            desktopService.active = true;
        }
    }
}
