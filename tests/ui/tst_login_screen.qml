import QtQuick
import QtTest
import ZxrStudy.Core
import ZxrStudy.Accounts

Item {
    id: root
    width: 900
    height: 760

    // Same members as LoginController; lets the test decide when remembered credentials arrive.
    Component {
        id: fakeControllerComponent
        QtObject {
            signal rememberedCredentials(string userName, string password)
            property bool rememberedLoaded: false
            property int starts: 0
            function start() { starts += 1 }
            function userNameError(text) { return text.trim() === "" ? "Nhập tên đăng nhập" : "" }
            function passwordError(text) { return text === "" ? "Nhập mật khẩu" : "" }
        }
    }

    Component {
        id: pageComponent
        LoginScreen {
            anchors.fill: parent
        }
    }

    SignalSpy { id: signInSpy; signalName: "signInRequested" }
    SignalSpy { id: pushSpy; target: Router; signalName: "pushRequested" }

    TestCase {
        name: "LoginScreen"
        when: windowShown

        function realControllerOrFake() {
            try {
                return Qt.createQmlObject("import ZxrStudy; LoginController {}", root);
            } catch (e) {
                return createTemporaryObject(fakeControllerComponent, root);
            }
        }

        function makePage(props) {
            const page = createTemporaryObject(pageComponent, root, props);
            verify(page);
            signInSpy.clear();
            signInSpy.target = page;
            return page;
        }

        function child(page, name) {
            const item = findChild(page, name);
            verify(item, name);
            return item;
        }

        function test_checksFieldsBeforeSigningIn_data() {
            return [
                { tag: "both empty", user: "", pass: "", userError: "Nhập tên đăng nhập", passError: "Nhập mật khẩu", sent: false },
                { tag: "blank user name", user: "   ", pass: "x", userError: "Nhập tên đăng nhập", passError: "", sent: false },
                { tag: "blank password counts", user: "hocvien1", pass: "   ", userError: "", passError: "", sent: true },
                { tag: "sent as typed", user: " hocvien1 ", pass: "matkhau123", userError: "", passError: "", sent: true }
            ];
        }

        function test_checksFieldsBeforeSigningIn(data) {
            const page = makePage({ controller: realControllerOrFake() });
            const user = child(page, "login_user_name_field");
            const pass = child(page, "login_password_field");
            user.text = data.user;
            pass.text = data.pass;
            mouseClick(child(page, "login_sign_in_button"));
            compare(user.errorText, data.userError);
            compare(pass.errorText, data.passError);
            compare(signInSpy.count, data.sent ? 1 : 0);
            if (data.sent) {
                compare(signInSpy.signalArguments[0][0], data.user);
                compare(signInSpy.signalArguments[0][1], data.pass);
                compare(signInSpy.signalArguments[0][2], false);
            }
        }

        // Tab walks the form top to bottom, and every stop shows where the focus is.
        function test_tabOrder() {
            const page = makePage({ controller: createTemporaryObject(fakeControllerComponent, root) });
            child(page, "login_user_name_field").field.forceActiveFocus();
            // The order wraps back to the first field.
            const expected = ["login_user_name_field", "login_password_field", "login_password_toggle",
                              "login_remember_box", "forgot_password_button", "login_sign_in_button",
                              "login_user_name_field"];
            const seen = [];
            for (let i = 0; i < expected.length; ++i) {
                let item = root.Window.activeFocusItem;
                while (item && item.objectName === "")
                    item = item.parent;
                seen.push(item ? item.objectName : "");
                keyClick(Qt.Key_Tab);
            }
            compare(seen, expected);
        }

        function test_enterInPasswordFieldSubmitsWithRemember() {
            const page = makePage({ controller: createTemporaryObject(fakeControllerComponent, root) });
            child(page, "login_user_name_field").text = "hocvien1";
            const pass = child(page, "login_password_field");
            pass.text = "matkhau123";
            mouseClick(child(page, "login_remember_box"));
            pass.field.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(signInSpy.count, 1);
            compare(signInSpy.signalArguments[0][2], true);
        }

        function test_rememberedCredentialsFillTheForm() {
            const controller = createTemporaryObject(fakeControllerComponent, root);
            const page = makePage({ controller: controller });
            tryCompare(controller, "starts", 1);
            compare(child(page, "login_remember_box").checked, false);
            controller.rememberedCredentials("hocvien1", "matkhau123");
            compare(child(page, "login_user_name_field").text, "hocvien1");
            compare(child(page, "login_password_field").text, "matkhau123");
            compare(child(page, "login_remember_box").checked, true);
            wait(50);
            compare(controller.starts, 1); // asked once per page
        }

        function test_messageBoxAndLoading() {
            const page = makePage({ controller: createTemporaryObject(fakeControllerComponent, root), message: "" });
            const box = child(page, "login_error_box");
            compare(box.visible, false);
            page.message = "Sai tên đăng nhập hoặc mật khẩu";
            compare(box.visible, true);
            compare(child(page, "login_error_text").text, "Sai tên đăng nhập hoặc mật khẩu");

            page.loading = true;
            const button = child(page, "login_sign_in_button");
            compare(button.enabled, false);
            compare(button.busy, true);
            compare(child(page, "login_user_name_field").enabled, false);
            compare(child(page, "forgot_password_button").enabled, false);
            page.submit();
            compare(signInSpy.count, 0);
        }

        function test_passwordToggle() {
            const page = makePage({ controller: createTemporaryObject(fakeControllerComponent, root) });
            const pass = child(page, "login_password_field");
            compare(pass.echoMode, TextInput.Password);
            mouseClick(child(page, "login_password_toggle"));
            compare(pass.echoMode, TextInput.Normal);
            mouseClick(child(page, "login_password_toggle"));
            compare(pass.echoMode, TextInput.Password);
        }

        function test_passwordResetResultFillsUserName() {
            const page = makePage({ controller: createTemporaryObject(fakeControllerComponent, root) });
            child(page, "login_user_name_field").text = "old";
            child(page, "login_password_field").text = "secret";
            compare(child(page, "forgot_password_button").visible, true);
            pushSpy.clear();
            mouseClick(child(page, "forgot_password_button"));
            compare(pushSpy.count, 1);
            const scope = pushSpy.signalArguments[0][0];
            compare(scope.name, "/forget-password");
            compare(scope.page, "PasswordResetScreen");

            Notice.dismiss();
            scope.finish("hocvien1@example.vn");
            compare(child(page, "login_user_name_field").text, "hocvien1@example.vn");
            compare(child(page, "login_password_field").text, "");
            compare(Notice.active, true);
            compare(Notice.text, "Đổi mật khẩu thành công. Hãy đăng nhập lại.");
            Notice.dismiss();
            Router.discard(scope);
        }

        function test_passwordResetClosedWithoutResult() {
            const page = makePage({ controller: createTemporaryObject(fakeControllerComponent, root) });
            child(page, "login_user_name_field").text = "kept";
            pushSpy.clear();
            mouseClick(child(page, "forgot_password_button"));
            const scope = pushSpy.signalArguments[0][0];
            Notice.dismiss();
            scope.finish("");
            compare(child(page, "login_user_name_field").text, "kept");
            compare(Notice.active, false);
            Router.discard(scope);
        }
    }
}
