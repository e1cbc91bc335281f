import QtQuick
import QtTest
import ZxrStudy
import ZxrStudy.Core

// The window names where the student is: the app on the login page, the course on the course
// pages, the video in the player; and again the course when the player closes.
Item {
    id: root
    width: 800
    height: 600

    readonly property var course: ({ id: "KH01", name: "Lập trình C++\n cơ bản" })
    readonly property var session: ({ idUser: "101", userName: "hocvien1", name: "An" })

    Component {
        id: shellComponent
        AppShell {}
    }

    TestCase {
        name: "WindowTitle"
        when: windowShown

        function cleanup() {
            Router.popToHome();
        }

        function test_titleFollowsThePageOnTop() {
            const shell = createTemporaryObject(shellComponent, root);
            verify(shell);
            // Signed out here: the login page (or the splash before it).
            compare(shell.title, "ZXR Study");

            Router.push("/course-detail", { session: root.session, course: root.course, target: null });
            tryCompare(shell, "title", "Lập trình C++ cơ bản");

            Router.push("/lesson-videos", { session: root.session, course: root.course,
                                            chapter: { id: "C11", name: "Chương 1" },
                                            lesson: { id: "L111", title: "Bài 1", parts: [], resources: [] } });
            tryCompare(shell, "title", "Lập trình C++ cơ bản");

            Router.push("/player", { userId: "101", courseId: "KH01", videoId: "V1111", title: "Giới thiệu khóa học",
                                     courseName: "Lập trình C++ cơ bản" });
            tryCompare(shell, "title", "Giới thiệu khóa học");

            Router.pop();
            tryCompare(shell, "title", "Lập trình C++ cơ bản");
            Router.popToHome();
            tryCompare(shell, "title", "ZXR Study");
        }
    }
}
