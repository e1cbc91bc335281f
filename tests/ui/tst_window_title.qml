import QtQuick
import QtTest
import ZxrStudyTest
import ZxrStudy
import ZxrStudy.Core
import ZxrStudy.Courses

// The window names where the student is: the app on the login page, the course on the course
// pages, the video in the player; and again the course when the player closes.
Item {
    id: root
    width: 800
    height: 600

    readonly property courseItem course: Records.course({ id: "KH01", name: "Lập trình C++\n cơ bản" })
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

            Router.push("/course-detail", Records.courseDetail(root.session, root.course));
            tryCompare(shell, "title", "Lập trình C++ cơ bản");

            Router.push("/lesson-videos", Records.lesson(root.session, root.course, "C11", "L111", "Bài 1"));
            tryCompare(shell, "title", "Lập trình C++ cơ bản");

            Router.push("/player", Records.player("101", "KH01", "V1111", "Giới thiệu khóa học", "Lập trình C++ cơ bản"));
            tryCompare(shell, "title", "Giới thiệu khóa học");

            Router.pop();
            tryCompare(shell, "title", "Lập trình C++ cơ bản");
            Router.popToHome();
            tryCompare(shell, "title", "ZXR Study");
        }
    }
}
