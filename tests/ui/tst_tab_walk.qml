import QtQuick
import QtQuick.Templates as T
import QtTest
import ZxrStudy.Core
import ZxrStudy.Appearance
import ZxrStudy.Accounts
import ZxrStudy.Password
import ZxrStudy.Courses
import ZxrStudy.Playback
import ZxrStudy.Updates
import ZxrStudyTest

// Tab from the start of each page: every control is reached once, in reading order, the order
// wraps, and each stop shows its focus ring (which goes when the focus moves on).
Item {
    id: root
    width: 1100
    height: 800

    readonly property string content: JSON.stringify([
        { IDChapter: "c1", IDCourses: "KH01", Name: "Giới thiệu", lstLesson: [
            { IDLesson: "l1", IDChapter: "c1", Title: "Bài mở đầu", Duration: "12:30",
              lstPart: [{ Part: "v1", PartName: "Chào mừng" }, { Part: "v2", PartName: "Cài đặt" }],
              Resources: [{ ID: "d1", Name: "Đề cương" }] },
            { IDLesson: "l2", IDChapter: "c1", Title: "Tài liệu", lstPart: [], Resources: [{ ID: "d2", Name: "Sách" }] } ] },
        { IDChapter: "c2", Name: "Hàm số", lstLesson: [
            { IDLesson: "l3", IDChapter: "c2", Title: "Đạo hàm", lstPart: [{ Part: "v3", PartName: "Đạo hàm cơ bản" }] } ] }
    ])

    function manyCourses(count) {
        const courses = [];
        for (let i = 0; i < count; ++i)
            courses.push({ IDCourses: "C" + i, Name: "Khóa học số " + i, TrainerName: "Cô Lan", VideoWatched: i,
                           TotalVideo: 40, Ratio: i * 2, Duration: 10, View: 10, Views: 4, LinkAvatar: "" });
        return JSON.stringify(courses);
    }

    CourseContentController { id: contentController }
    PreviewSupportContact { id: contact }
    SignalSpy { id: pushSpy; target: Router; signalName: "pushRequested" }

    Component { id: dashboardComponent; DashboardScreen { width: root.width; height: root.height } }
    Component { id: detailComponent; CourseDetailScreen { width: root.width; height: root.height } }
    Component { id: lessonComponent; LessonVideosScreen { width: root.width; height: root.height } }
    Component { id: panelComponent; CourseContentsPanel { width: 360; height: 700 } }
    Component { id: controlsComponent; PlayerControls { width: 800; height: 450 } }
    Component { id: navigatorComponent; AppNavigator { anchors.fill: parent } }
    Component { id: resetComponent; PasswordResetScreen { anchors.fill: parent } }
    Component { id: profileComponent; ProfileScreen { anchors.fill: parent } }
    Component { id: profileFlowComponent; ProfileFlow {} }
    Component { id: kickedComponent; KickedScreen { anchors.fill: parent } }
    Component { id: resumeComponent; ResumePrompt { positionText: "1:05" } }
    Component { id: warningComponent; ExtraVolumeWarningDialog { multiplierText: "3" } }
    Component {
        id: contactComponent
        SupportContactButtonHost {
            anchors.fill: parent
            controller: contact
            signedIn: true
            session: ({ idUser: "101", messengerGroupUrl: "https://m.me/j/hocvien1" })
            currentRoute: "/"
        }
    }
    Component {
        id: gateComponent
        DesktopUpdateGateHost {
            anchors.fill: parent
            service: QtObject {
                property bool active: true
                property bool mandatoryUpdatePending: true
                function startMandatoryInstall() {}
                function exitApp() {}
            }
        }
    }
    Component {
        // The reset flow's members at its e-mail step; its checks are the real ones.
        id: resetFlowComponent
        QtObject {
            property int kind: 0
            property string email: ""
            property int expiresInSeconds: 0
            property int resendAfterSeconds: 0
            property int issue: 0
            property string errorMessage: ""
            property bool busy: false
            readonly property PasswordResetFlow rules: PasswordResetFlow {}
            signal stateChanged()
            function sendCode(email) {}
            function resendCode() {}
            function verifyCode(code) {}
            function submitNewPassword(a, b) {}
            function emailError(text) { return rules.emailError(text); }
            function codeError(text) { return rules.codeError(text); }
            function newPasswordError(a, b) { return rules.newPasswordError(a, b); }
            function filterCode(text) { return rules.filterCode(text); }
        }
    }

    TestCase {
        id: test
        name: "TabWalk"
        when: windowShown

        function find(item, name) {
            if (!item)
                return null;
            if (item.objectName === name)
                return item;
            const kids = item.children || [];
            for (let i = 0; i < kids.length; ++i) {
                const hit = find(kids[i], name);
                if (hit)
                    return hit;
            }
            if (item.contentItem && item.contentItem !== item)
                return find(item.contentItem, name);
            return null;
        }

        // The control holding the keyboard focus: the focus item or its nearest named ancestor.
        function focusedControl() {
            for (let item = root.Window.activeFocusItem; item; item = item.parent) {
                if (item.Accessible.name)
                    return item;
            }
            return null;
        }

        function visibleRing(item) {
            if (!item)
                return null;
            if (item.objectName === "focus_ring" && item.visible)
                return item;
            const kids = item.children || [];
            for (let i = 0; i < kids.length; ++i) {
                const hit = visibleRing(kids[i]);
                if (hit)
                    return hit;
            }
            return null;
        }

        // Presses Tab until the focus comes back to the first stop; returns the stops' names.
        function walk() {
            const names = [];
            let first = null;
            let ring = null;
            for (let step = 0; step < 40; ++step) {
                keyClick(Qt.Key_Tab);
                const control = focusedControl();
                verify(control, "a named control has the focus after Tab " + (step + 1) + ", seen: " + names);
                if (ring && ring !== visibleRing(control))
                    verify(!ring.visible, "the ring of " + names[names.length - 1] + " goes with the focus");
                if (control === first)
                    return names;
                if (!first)
                    first = control;
                ring = visibleRing(control);
                verify(ring, control.Accessible.name + " shows a focus ring");
                names.push(control.Accessible.name);
            }
            fail("Tab never comes back to the first stop: " + names);
        }

        function dashboard() {
            const page = createTemporaryObject(dashboardComponent, root, { session: Records.session({ idUser: "", name: "Lan" }) });
            tryVerify(() => page.controller.kind !== CourseListController.Initial
                      && page.controller.kind !== CourseListController.Loading, 15000);
            page.controller.adoptAnswer(root.manyCourses(12));
            tryVerify(() => find(page, "course_list").count === 12);
            return page;
        }

        function coursePage() {
            contentController.adoptAnswer(root.content);
            const page = createTemporaryObject(detailComponent, root, {
                route: null, args: Records.courseDetail({ idUser: "101" }, Records.course({ id: "KH01", name: "Toán" })),
                content: contentController });
            tryVerify(() => find(page, "chapter_tile_c1") !== null);
            return page;
        }

        // The lesson page as the course page opens it, with the lesson's videos and documents.
        function lessonPage() {
            const course = coursePage();
            pushSpy.clear();
            course.openLesson("c1", "l1", "");
            compare(pushSpy.count, 1);
            const scope = pushSpy.signalArguments[0][0];
            course.visible = false;
            // The page gets what the navigator would give it; the scope holds its rows.
            return createTemporaryObject(lessonComponent, root, scope.initialProperties);
        }

        function profilePage() {
            const flow = createTemporaryObject(profileFlowComponent, root);
            const page = createTemporaryObject(profileComponent, root, {
                flow: flow, args: Records.session({ idUser: "101", userName: "hocvien1", name: "Học Viên Một" }) });
            flow.adoptCourseList(JSON.stringify([{ IDCourses: "KH01", Name: "Toán", View: 10, Views: 3, Pause: 0 }]));
            return page;
        }

        // The player page as the router opens it; nothing answers at the service address, so it
        // ends on its failure panel beside the contents.
        function playerPage() {
            const navigator = createTemporaryObject(navigatorComponent, root);
            Router.push("/player", Records.player("101", "KH01", "V1111", "Bài 1"));
            const page = navigator.currentItem;
            tryVerify(() => find(page, "player_error_button") && find(page, "player_error_button").visible, 15000);
            return page;
        }

        function contactChooser() {
            const host = createTemporaryObject(contactComponent, root);
            host.openChooser();
            tryVerify(() => find(T.Overlay.overlay, "contact_chooser_list") !== null);
            return host;
        }

        function popup(component, props) {
            const dialog = createTemporaryObject(component, root, props || {});
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function findDialog() {
            const page = coursePage();
            page.forceActiveFocus();
            keySequence("Ctrl+F");
            tryVerify(() => find(T.Overlay.overlay, "course_find_text_field")
                      && find(T.Overlay.overlay, "course_find_text_field").activeFocus);
            keyClick("B");
            keyClick("A");
            keyClick("I");
            tryVerify(() => find(T.Overlay.overlay, "course_find_results").count > 0);
            return page;
        }

        function openPage(name) {
            switch (name) {
            case "dashboard": return dashboard();
            case "course": return coursePage();
            case "lesson": return lessonPage();
            case "contents":
                contentController.adoptAnswer(root.content);
                return createTemporaryObject(panelComponent, root, {
                    userId: "101", courseId: "KH01", currentVideoId: "v2", controller: contentController });
            case "player": return playerPage();
            case "player controls": return createTemporaryObject(controlsComponent, root);
            case "find": return findDialog();
            case "reset": return createTemporaryObject(resetComponent, root, {
                flow: createTemporaryObject(resetFlowComponent, root) });
            case "profile": return profilePage();
            case "kicked": return createTemporaryObject(kickedComponent, root);
            case "update gate": return createTemporaryObject(gateComponent, root);
            case "contact": return createTemporaryObject(contactComponent, root);
            case "contact chooser": return contactChooser();
            case "resume": return popup(resumeComponent);
            case "extra volume": return popup(warningComponent);
            }
            fail("no page " + name);
        }

        function cleanup() {
            if (find(T.Overlay.overlay, "course_find_overlay"))
                keyClick(Qt.Key_Escape);
            Router.popToHome();
            Notice.dismiss();
        }

        function test_tabWalksEveryControlInOrder_data() {
            return [
                { tag: "dashboard", page: "dashboard",
                  order: ["Tìm kiếm (Ctrl/Cmd+F)", "THEME", "Hồ sơ", "Đăng xuất", "Khóa học số 0"] },
                { tag: "course page", page: "course",
                  order: ["Quay lại", "Tìm kiếm (Ctrl/Cmd+F)", "Chương 1: Giới thiệu"] },
                { tag: "lesson videos", page: "lesson", order: ["Quay lại", "Video 1: Chào mừng"] },
                { tag: "player page", page: "player", order: ["Quay lại", "Thử lại (token mới)", "Tìm bài học / video"] },
                { tag: "contents panel", page: "contents", order: ["Tìm bài học / video", "Cài đặt"] },
                { tag: "player controls", page: "player controls",
                  order: ["\u221210 giây", "Phát", "+10 giây", "Âm lượng 100%", "Tốc độ phát", "Toàn màn hình"] },
                { tag: "find dialog", page: "find",
                  order: ["Bài mở đầu", "Đóng", "Tìm khóa học, bài học hoặc video"] },
                { tag: "forget password", page: "reset", order: ["Quay lại", "Email", "Gửi mã"] },
                { tag: "profile", page: "profile",
                  order: ["Quay lại", "Tự động", "Sáng", "Tối", "Khóa học", "Đổi mật khẩu"] },
                { tag: "kicked", page: "kicked", order: ["Logout"] },
                { tag: "update gate", page: "update gate", order: ["Thoát ứng dụng", "Cập nhật ngay"] },
                { tag: "contact button", page: "contact", order: ["Liên hệ"] },
                { tag: "contact chooser", page: "contact chooser", order: ["Đóng", "Zalo"] },
                { tag: "resume prompt", page: "resume", order: ["Xem từ đầu", "Tiếp tục"] },
                { tag: "extra volume warning", page: "extra volume", order: ["Huỷ", "Active Extra Volume"] }
            ];
        }

        function test_tabWalksEveryControlInOrder(data) {
            const page = openPage(data.page);
            verify(page);
            if (page.opened === undefined)
                waitForRendering(page);
            // The appearance button is named after what it would switch to.
            compare(walk(), data.order.map(name => name === "THEME" ? ThemeController.toggleTooltip : name));
        }

        // Tabs to the control named `name` and returns it.
        function tabTo(name) {
            for (let step = 0; step < 20; ++step) {
                keyClick(Qt.Key_Tab);
                const control = focusedControl();
                if (control && control.Accessible.name === name)
                    return control;
            }
            fail("Tab never reaches " + name);
        }

        function pushedArgs() {
            compare(pushSpy.count, 1);
            const scope = pushSpy.signalArguments[0][0];
            const args = scope.args;
            Router.discard(scope);
            return args;
        }

        // A list is one Tab stop; its arrows move the focus between its rows and Enter opens one.
        function test_dashboardArrowsAndEnterOpenACourse() {
            const page = dashboard();
            tabTo("Khóa học số 0");
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Down);
            const list = find(page, "course_list");
            const expected = list.columns + 1;
            compare(focusedControl().Accessible.name, "Khóa học số " + expected);
            verify(visibleRing(focusedControl()));
            pushSpy.clear();
            keyClick(Qt.Key_Return);
            compare(pushedArgs().course.id, "C" + expected);
        }

        function test_coursePageArrowsWalkChaptersAndLessons() {
            const page = coursePage();
            const tile = tabTo("Chương 1: Giới thiệu");
            keyClick(Qt.Key_Down);
            compare(focusedControl().Accessible.name, "Chương 2: Hàm số", "a closed chapter is passed over");
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Return);
            verify(page.isExpanded("c1"));
            keyClick(Qt.Key_Down);
            const lessonName = focusedControl().Accessible.name;
            verify(lessonName.startsWith("Bài mở đầu"), lessonName);
            verify(visibleRing(tile.lessonRow("l1")), "the lesson row shows the ring");
            verify(!find(tile, "focus_ring").visible, "the chapter header's ring is off");
            pushSpy.clear();
            keyClick(Qt.Key_Return);
            compare(pushedArgs().lessonId, "l1");
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(focusedControl().Accessible.name, "Chương 2: Hàm số", "past the last lesson: the next chapter");
        }

        // The contents panel's arrows stop on videos and documents only, never on headings.
        function test_contentsPanelArrowsSkipHeadings() {
            openPage("contents");
            tabTo("Cài đặt");
            const seen = [];
            for (const key of [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Up]) {
                keyClick(key);
                seen.push(focusedControl().Accessible.name);
            }
            compare(seen, ["Tài liệu 1: Đề cương", "Tài liệu 1: Sách", "Đạo hàm cơ bản", "Đạo hàm cơ bản",
                           "Tài liệu 1: Sách"]);
            tabTo("Tìm bài học / video");
            tabTo("Tài liệu 1: Sách");
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            compare(focusedControl().Accessible.name, "Chào mừng", "the first video is the top");
        }

        // Enter presses the button that has the focus, not the dialog's default.
        function test_enterPressesTheFocusedButton() {
            const resume = popup(resumeComponent);
            const answers = [];
            resume.answered.connect(answer => answers.push(answer));
            tabTo("Xem từ đầu");
            keyClick(Qt.Key_Return);
            compare(answers, [false]);
        }
    }
}
