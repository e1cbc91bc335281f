import QtQuick
import QtTest
import ZxrStudyTest
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Accounts
import ZxrStudy.Password

Item {
    id: root
    width: 900
    height: 900

    // The reset flow's members, driven by the test; its checks are the real ones.
    Component {
        id: fakeResetFlowComponent
        QtObject {
            id: fake
            property int kind: 0
            property string email: ""
            property int expiresInSeconds: 0
            property int resendAfterSeconds: 0
            property int issue: 0
            property string errorMessage: ""
            property bool busy: false
            property var calls: []
            readonly property PasswordResetFlow rules: PasswordResetFlow {}
            signal stateChanged()

            function setState(values) {
                for (const key in values)
                    fake[key] = values[key];
                stateChanged();
            }
            function sendCode(email) { calls.push(["sendCode", email]); }
            function resendCode() { calls.push(["resendCode"]); }
            function verifyCode(code) { calls.push(["verifyCode", code]); }
            function submitNewPassword(a, b) { calls.push(["submitNewPassword", a, b]); }
            function emailError(text) { return rules.emailError(text); }
            function codeError(text) { return rules.codeError(text); }
            function newPasswordError(a, b) { return rules.newPasswordError(a, b); }
            function filterCode(text) { return rules.filterCode(text); }
        }
    }

    Component {
        id: resetPageComponent
        PasswordResetScreen { anchors.fill: parent }
    }

    Component {
        id: profilePageComponent
        ProfileScreen { anchors.fill: parent }
    }

    Component {
        id: profileFlowComponent
        ProfileFlow {}
    }

    // The profile flow's members, driven by the test.
    Component {
        id: fakeProfileFlowComponent
        QtObject {
            id: fakeProfile
            property int kind: ProfileFlow.ProfileLoading
            property string message: ""
            property ListModel courses: ListModel {}
            property bool changingPassword: false
            property bool passwordChanged: false
            property string passwordError: ""
            property var calls: []
            signal stateChanged()

            function setState(values) {
                for (const key in values)
                    fakeProfile[key] = values[key];
                stateChanged();
            }
            function loadProfile(idUser) { calls.push(["loadProfile", idUser]); }
            function changePassword(idUser, oldPassword, newPassword, confirmation, userName) {
                calls.push(["changePassword", idUser, oldPassword, newPassword, confirmation, userName]);
            }
        }
    }

    Component {
        id: kickRecorderComponent
        QtObject {
            property var messages: []
            function kickDetected(message) { messages.push(message); }
        }
    }

    Component {
        id: loginControllerComponent
        QtObject {
            signal rememberedCredentials(string userName, string password)
            function start() {}
            function userNameError(text) { return ""; }
            function passwordError(text) { return ""; }
        }
    }

    Component {
        id: navigatorComponent
        AppNavigator {
            anchors.fill: parent
        }
    }

    Component {
        id: loginPageComponent
        LoginScreen {}
    }

    TestCase {
        name: "PasswordPages"
        when: windowShown

        function child(item, name) {
            const found = findChild(item, name);
            verify(found, name);
            return found;
        }

        function resetPageAt(state) {
            const flow = createTemporaryObject(fakeResetFlowComponent, root);
            const page = createTemporaryObject(resetPageComponent, root, { flow: flow });
            verify(page);
            if (state)
                flow.setState(state);
            return { page: page, flow: flow };
        }

        function codeState(issue, extra) {
            const state = { kind: 1, email: "hocvien1@zxrstudy.example", expiresInSeconds: 300,
                            resendAfterSeconds: 60, issue: issue, errorMessage: "", busy: false };
            for (const key in extra)
                state[key] = extra[key];
            return state;
        }

        function test_emailStepChecksBeforeSending() {
            const r = resetPageAt(null);
            const field = child(r.page, "password_reset_email");
            field.text = "hocvien1";
            mouseClick(child(r.page, "password_reset_send"));
            compare(field.errorText, "Nhập địa chỉ email hợp lệ");
            compare(r.flow.calls.length, 0);
            field.text = "  HocVien1@zxrstudy.example ";
            field.field.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(field.errorText, "");
            compare(r.flow.calls, [["sendCode", "  HocVien1@zxrstudy.example "]]);

            r.flow.setState({ busy: true });
            compare(child(r.page, "password_reset_send").enabled, false);
            compare(field.enabled, false);
            r.flow.setState({ busy: false, errorMessage: "Hệ thống đang có sự cố. Vui lòng thử lại sau" });
            compare(child(r.page, "password_reset_error").text, "Hệ thống đang có sự cố. Vui lòng thử lại sau");
            // The typed address stays.
            compare(field.text, "  HocVien1@zxrstudy.example ");
        }

        function test_codeFieldFiltersTypingAndPasting() {
            const r = resetPageAt(codeState(1));
            const field = child(r.page, "password_reset_code");
            field.field.forceActiveFocus();
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Minus);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_1);
            compare(field.text, "a1");
            field.text = "abcdefghij";
            compare(field.text, "abcdef");
            field.text = "AB-12 c3d4";
            compare(field.text, "AB12c3");
            mouseClick(child(r.page, "password_reset_verify"));
            compare(r.flow.calls, [["verifyCode", "AB12c3"]]);
        }

        function test_codeStepStartsItsCountdowns() {
            const r = resetPageAt(codeState(1));
            compare(child(r.page, "password_reset_expiry").text, "Mã hết hạn sau 05:00");
            const resend = child(r.page, "password_reset_resend");
            compare(resend.text, "Gửi lại sau 60s");
            compare(resend.enabled, false);
            compare(child(r.page, "password_reset_title").text, "Nhập mã xác thực");
            compare(child(r.page, "password_reset_explanation").text, "Mã đã được gửi tới hocvien1@zxrstudy.example");
        }

        function test_expiredCodeDisablesFieldAndConfirm() {
            const r = resetPageAt(codeState(1, { expiresInSeconds: 0, resendAfterSeconds: 2 }));
            compare(child(r.page, "password_reset_expiry").text, "Mã đã hết hạn. Hãy gửi lại mã mới.");
            compare(child(r.page, "password_reset_code").enabled, false);
            compare(child(r.page, "password_reset_verify").enabled, false);
        }

        function test_resendRestartsBothCountdownsAndAFailedOneKeepsThem() {
            const r = resetPageAt(codeState(1, { expiresInSeconds: 300, resendAfterSeconds: 3 }));
            const step = child(r.page, "password_reset_step").item;
            step.tickInterval = 20;
            const resend = child(r.page, "password_reset_resend");
            tryCompare(resend, "enabled", true, 2000);
            compare(resend.text, "Gửi lại mã");
            const code = child(r.page, "password_reset_code");
            code.text = "ABC123";
            const expiryBefore = step.countdown.expiryLeft;
            verify(expiryBefore < 300);
            mouseClick(resend);
            compare(r.flow.calls, [["resendCode"]]);

            // A failed resend: same issue, the message, the code and the countdowns stay.
            r.flow.setState({ busy: true });
            r.flow.setState({ busy: false, errorMessage: "Vui lòng chờ trước khi gửi lại mã" });
            compare(code.text, "ABC123");
            verify(step.countdown.expiryLeft <= expiryBefore);
            verify(step.countdown.running);
            compare(child(r.page, "password_reset_error").text, "Vui lòng chờ trước khi gửi lại mã");

            // A successful one: a new issue empties the field and restarts both.
            r.flow.setState({ issue: 2, expiresInSeconds: 600, resendAfterSeconds: 60, errorMessage: "" });
            const newStep = child(r.page, "password_reset_step").item;
            compare(child(newStep, "password_reset_code").text, "");
            compare(newStep.countdown.expiryLeft, 600);
            compare(newStep.countdown.resendLeft, 60);
            compare(child(newStep, "password_reset_resend").enabled, false);
        }

        // A new code starts a fresh view: the field's message about the old code goes with it,
        // while a message on the same code stays.
        function test_newCodeDropsTheOldCodesMessage() {
            const r = resetPageAt(codeState(1));
            child(r.page, "password_reset_code").text = "AB12";
            mouseClick(child(r.page, "password_reset_verify"));
            compare(child(r.page, "password_reset_code").errorText, "Mã xác thực không hợp lệ");
            compare(r.flow.calls.length, 0);
            r.flow.setState({ busy: true });
            r.flow.setState({ busy: false, errorMessage: "Vui lòng chờ trước khi gửi lại mã" });
            compare(child(r.page, "password_reset_code").errorText, "Mã xác thực không hợp lệ");

            r.flow.setState({ issue: 2, errorMessage: "" });
            const view = child(r.page, "password_reset_step").item;
            const field = child(view, "password_reset_code");
            compare(field.text, "");
            compare(field.errorText, "");
            compare(child(view, "password_reset_error").text, "");
        }

        function test_newPasswordStepShowsThePairCheckUnderBothFields() {
            const r = resetPageAt({ kind: 2, email: "hocvien1@zxrstudy.example", busy: false, errorMessage: "" });
            const first = child(r.page, "password_reset_new_password");
            const second = child(r.page, "password_reset_confirmation");
            compare(first.echoMode, TextInput.Password);
            first.text = "moi-mat-khau";
            second.text = "moi-mat-khau-2";
            mouseClick(child(r.page, "password_reset_submit_password"));
            compare(first.errorText, "Mật khẩu xác nhận không khớp");
            compare(second.errorText, "Mật khẩu xác nhận không khớp");
            compare(r.flow.calls.length, 0);
            // Each field has its own show/hide button.
            mouseClick(child(r.page, "password_reset_new_password_toggle"));
            compare(first.echoMode, TextInput.Normal);
            compare(second.echoMode, TextInput.Password);
            second.text = "moi-mat-khau";
            second.field.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(r.flow.calls, [["submitNewPassword", "moi-mat-khau", "moi-mat-khau"]]);
        }

        function test_doneClosesWithTheEmail() {
            const r = resetPageAt({ kind: 2, email: "hocvien1@zxrstudy.example" });
            let result = null;
            r.page.closed.connect(function(email) { result = email; });
            r.flow.setState({ kind: 3 });
            compare(result, "hocvien1@zxrstudy.example");
        }

        function test_backButtonReturnsNoResultAndLoginShowsNothing() {
            const navigator = createTemporaryObject(navigatorComponent, root);
            const login = navigator.push(loginPageComponent, { controller: createTemporaryObject(loginControllerComponent, root) });
            child(login, "login_user_name_field").text = "hocvien1";
            child(login, "login_password_field").text = "matkhau123";
            mouseClick(child(login, "forgot_password_button"));
            tryCompare(navigator, "depth", 2);
            const page = navigator.currentItem;
            compare(page.objectName, "password_reset_screen");
            verify(page.flow);
            // Clicks go to the page on top once the navigator's fade is over.
            tryCompare(navigator, "busy", false);
            mouseClick(child(page, "password_page_back_button"));
            tryCompare(navigator, "depth", 1);
            compare(child(login, "login_user_name_field").text, "hocvien1");
            compare(child(login, "login_password_field").text, "matkhau123");
            compare(Notice.active, false);

            // Closing with an e-mail fills the login form and shows the notice.
            tryCompare(navigator, "busy", false);
            mouseClick(child(login, "forgot_password_button"));
            tryCompare(navigator, "depth", 2);
            navigator.currentItem.route.finish("hocvien1@zxrstudy.example");
            tryCompare(navigator, "depth", 1);
            compare(child(login, "login_user_name_field").text, "hocvien1@zxrstudy.example");
            compare(child(login, "login_password_field").text, "");
            compare(Notice.text, "Đổi mật khẩu thành công. Hãy đăng nhập lại.");
            Notice.dismiss();
        }

        function profileWith(courses, session) {
            const flow = createTemporaryObject(profileFlowComponent, root);
            const recorder = createTemporaryObject(kickRecorderComponent, root);
            const page = createTemporaryObject(profilePageComponent, root, {
                flow: flow, authFlow: recorder,
                args: Records.session(session || { idUser: "101", userName: "hocvien1", name: "Học Viên Một" }) });
            verify(page);
            if (courses !== null)
                flow.adoptCourseList(JSON.stringify(courses));
            return { page: page, flow: flow, recorder: recorder };
        }

        function test_profileQuotaCards_data() {
            return [
                { tag: "10 granted, 3 left", view: 10, views: 3, granted: "10", used: "7 (70%)", left: "3" },
                { tag: "nothing granted or left", view: 0, views: 0, granted: "—", used: "—", left: "—" },
                { tag: "more left than granted", view: 3, views: 5, granted: "3", used: "0 (0%)", left: "5" }
            ];
        }

        function test_profileQuotaCards(data) {
            const r = profileWith([{ IDCourses: "KH01", Name: "Lập trình C++ cơ bản", View: data.view, Views: data.views, Pause: 0 }]);
            compare(r.flow.kind, ProfileFlow.ProfileLoaded);
            compare(child(r.page, "profile_course_name").text, "LẬP TRÌNH C++ CƠ BẢN");
            compare(child(r.page, "profile_course_granted").text, data.granted);
            compare(child(r.page, "profile_course_used").text, data.used);
            compare(child(r.page, "profile_course_left").text, data.left);
            compare(child(r.page, "profile_course_paused").visible, false);
        }

        function test_profileStudentCardTabsAndEmptyList() {
            const r = profileWith([], { idUser: "101", userName: "hocvien1", name: "" });
            compare(child(r.page, "profile_name_row_value").text, "—");
            compare(child(r.page, "profile_email_row_value").text, "hocvien1");
            compare(child(r.page, "profile_no_courses").visible, true);
            compare(child(r.page, "profile_password_tab").visible, false);
            mouseClick(child(r.page, "profile_tab_password"));
            compare(child(r.page, "profile_password_tab").visible, true);
            compare(child(r.page, "profile_courses_tab").visible, false);
            // The updates module's version footer closes the page.
            const footer = child(r.page, "login_version_footer");
            tryCompare(footer, "status", Loader.Ready);
            verify(child(footer.item, "version_footer_text").text.startsWith("Ostrevan"));
        }

        function test_profilePasswordFormKeepsTextsOnFailureAndEmptiesOnSuccess() {
            const r = profileWith([]);
            mouseClick(child(r.page, "profile_tab_password"));
            const oldField = child(r.page, "profile_old_password");
            const newField = child(r.page, "profile_new_password");
            const confirmField = child(r.page, "profile_confirmation");
            compare(oldField.echoMode, TextInput.Password);
            oldField.text = "matkhau123";
            newField.text = "matkhau123";
            confirmField.text = "matkhau123";
            confirmField.field.forceActiveFocus();
            keyClick(Qt.Key_Return);
            // The check fails at once: no request, the message under the fields, the texts kept.
            compare(child(r.page, "profile_password_error").text, "Mật khẩu mới phải khác mật khẩu cũ");
            compare(oldField.text, "matkhau123");
            compare(Notice.active, false);
            mouseClick(child(r.page, "profile_old_password_toggle"));
            compare(oldField.echoMode, TextInput.Normal);
        }

        // A successful change empties the three fields and shows the notice; the student stays.
        function test_profilePasswordChangeSuccess() {
            const flow = createTemporaryObject(fakeProfileFlowComponent, root);
            const recorder = createTemporaryObject(kickRecorderComponent, root);
            const page = createTemporaryObject(profilePageComponent, root, {
                flow: flow, authFlow: recorder,
                args: Records.session({ idUser: "101", userName: "hocvien1", name: "Học Viên Một" }) });
            flow.setState({ kind: ProfileFlow.ProfileLoaded });
            mouseClick(child(page, "profile_tab_password"));
            const fields = ["profile_old_password", "profile_new_password", "profile_confirmation"].map(name => child(page, name));
            fields[0].text = "matkhau123";
            fields[1].text = "matkhau-moi";
            fields[2].text = "matkhau-moi";
            mouseClick(child(page, "profile_change_password_button"));
            compare(flow.calls, [["changePassword", "101", "matkhau123", "matkhau-moi", "matkhau-moi", "hocvien1"]]);

            flow.setState({ changingPassword: true });
            compare(fields[0].enabled, false);
            compare(fields[0].text, "matkhau123");
            flow.setState({ changingPassword: false, passwordChanged: true });
            for (const field of fields)
                compare(field.text, "");
            compare(Notice.text, "Đổi mật khẩu thành công");
            verify(Notice.active);
            compare(recorder.messages.length, 0);
            compare(child(page, "profile_password_tab").visible, true);
            Notice.dismiss();
        }

        // The route sends LoadProfile before the page is built; a load that ended before the
        // page listens still leads to the kicked page, once.
        function test_profileSessionEndedBeforeThePageListens() {
            const flow = createTemporaryObject(profileFlowComponent, root);
            flow.loadProfile("101");
            tryCompare(flow, "kind", ProfileFlow.ProfileSessionEnded, 10000);
            const recorder = createTemporaryObject(kickRecorderComponent, root);
            const page = createTemporaryObject(profilePageComponent, root, {
                flow: flow, authFlow: recorder,
                args: Records.session({ idUser: "101", userName: "hocvien1", name: "Học Viên Một" }) });
            verify(page);
            compare(recorder.messages.length, 1);
            compare(recorder.messages[0], flow.message);
        }

        function test_profileSessionEndedGoesToTheKickedPage() {
            const r = profileWith(null);
            // Nobody signed in: the course load's session check ends the session.
            r.flow.loadProfile("101");
            tryCompare(r.flow, "kind", ProfileFlow.ProfileSessionEnded, 10000);
            compare(r.recorder.messages.length, 1);
            compare(r.recorder.messages[0], r.flow.message);
            compare(child(r.page, "profile_message").text, r.flow.message);
        }
    }
}
