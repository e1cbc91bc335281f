import QtQuick
import QtTest
import ZxrStudy.Accounts

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: pageComponent
        KickedScreen { anchors.fill: parent }
    }

    TestCase {
        name: "KickedScreen"
        when: windowShown

        function test_showsMessageOrTheDefault_data() {
            return [
                { tag: "own message", message: "Tài khoản đã đăng nhập trên thiết bị khác. Đăng nhập lại trên máy này để tiếp tục xem.",
                  shown: "Tài khoản đã đăng nhập trên thiết bị khác. Đăng nhập lại trên máy này để tiếp tục xem." },
                { tag: "empty message", message: "",
                  shown: "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại" }
            ];
        }

        function test_showsMessageOrTheDefault(data) {
            const page = createTemporaryObject(pageComponent, root, { message: data.message });
            compare(findChild(page, "kicked_message").text, data.shown);
        }

        function test_logoutAcknowledges() {
            const page = createTemporaryObject(pageComponent, root, { message: "" });
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'acknowledged' }", root);
            spy.target = page;
            const button = findChild(page, "kicked_logout_button");
            compare(button.text, "Logout");
            mouseClick(button);
            compare(spy.count, 1);
        }
    }
}
