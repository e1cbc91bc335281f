import QtQuick
import QtTest
import ZxrStudy.Core
import ZxrStudy.Courses
import ZxrStudy.Playback

// The continue-watching row as the dashboard shows it: loaded above the course grid (hidden while
// there is nothing to continue), and its entries as buttons a keyboard and a screen reader use.
Item {
    id: root
    width: 1100
    height: 800

    readonly property string courseList: JSON.stringify([
        { IDCourses: "KH01", Name: "Lập trình C++ cơ bản", TrainerName: "Thầy Nam", VideoWatched: 3,
          TotalVideo: "10", Ratio: 30, Duration: "12", View: 10, Views: 4, LinkAvatar: "" }
    ])

    Component { id: dashboardComponent; DashboardScreen { width: root.width; height: root.height } }
    Component {
        id: cardComponent
        ContinueWatchingCard {
            width: 340
            title: "Cài đặt trình biên dịch"
            courseName: "Lập trình C++ cơ bản"
            positionText: "Đã xem đến 7:05 / 10:00"
            progress: 0.7
            whenText: "Hôm qua"
            accessibleText: "Cài đặt trình biên dịch, Lập trình C++ cơ bản, Đã xem đến 7:05 / 10:00, Hôm qua"
        }
    }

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

    TestCase {
        name: "ContinueWatching"
        when: windowShown

        function test_rowSitsAboveTheCoursesAndHidesWhenEmpty() {
            const page = createTemporaryObject(dashboardComponent, root, { session: { idUser: "101", name: "An" } });
            tryVerify(() => page.controller.kind !== CourseListController.Initial
                      && page.controller.kind !== CourseListController.Loading, 15000);
            page.controller.adoptAnswer(root.courseList);
            const slot = find(page, "continue_watching_slot");
            verify(slot, "the dashboard has a place for the row");
            tryCompare(slot, "status", Loader.Ready);
            const section = slot.item;
            compare(section.courseList, page.controller);
            compare(section.controller.userId, "101");
            // Nothing watched in this home: no row, and the courses' title where it always was.
            compare(section.controller.count, 0);
            verify(!section.visible);
            compare(slot.height, 0);
            compare(find(page, "course_list_section_title").y, 16);
        }

        function test_anEntryIsOneButton() {
            const card = createTemporaryObject(cardComponent, root);
            compare(card.Accessible.role, Accessible.Button);
            compare(card.Accessible.name, "Cài đặt trình biên dịch, Lập trình C++ cơ bản, Đã xem đến 7:05 / 10:00, Hôm qua");
            verify(card.activeFocusOnTab, "a Tab stop");
            const clicked = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'clicked' }", root);
            clicked.target = card;
            card.forceActiveFocus();
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Space);
            mouseClick(card);
            card.Accessible.pressAction();
            compare(clicked.count, 4);
        }
    }
}
