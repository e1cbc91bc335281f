import QtQuick
import QtTest
import ZxrStudyTest
import ZxrStudy.Core
import ZxrStudy.Courses

// Course pages drawn from answers the fake catalogue also gives: card values, lesson summaries,
// a lesson target opening its chapter, and the contents panel's filter.
Item {
    id: root
    width: 1100
    height: 800

    readonly property string courseList: JSON.stringify([
        { IDCourses: "KH01", Name: "Lập trình C++ cơ bản", TrainerName: "Thầy Nam", VideoWatched: 3,
          TotalVideo: "10", Ratio: 130, Pause: 1, Duration: "12", View: 10, Views: 4, LinkAvatar: "" },
        { id: 202, name: "Tiếng Anh", TrainerName: null, Ratio: -5, Pause: 2, Duration: 0 }
    ])
    readonly property string content: JSON.stringify([
        { IDChapter: "c1", IDCourses: "KH01", Name: "Giới thiệu", Duration: "1 giờ", lstLesson: [
            { IDLesson: "l1", IDChapter: "c1", Title: "Bài mở đầu", Duration: "12:30",
              lstPart: [{ Part: "v1", PartName: "Chào mừng", View: 1 }, { Part: "v2", PartName: "Cài đặt" }],
              Resources: {} },
            { IDLesson: "l2", IDChapter: "c1", Title: "Tài liệu", lstPart: [],
              Resources: [{ ID: "d1", Name: "Đề cương" }] },
            { IDLesson: "l3", IDChapter: "c1", Title: "Trống", Duration: "5 phút" } ] },
        { IDChapter: "c2", Name: "Hàm số", lstLesson: [
            { IDLesson: "l4", IDChapter: "c2", Title: "Đạo hàm",
              lstPart: [{ Part: "v4", PartName: "Đạo hàm cơ bản" }] } ] },
        { IDChapter: "c3", Name: "Ôn tập", lstLesson: [
            { IDLesson: "l5", IDChapter: "c3", Title: "Bài tập lớn",
              lstPart: [{ Part: "v5", PartName: "Giải đề" }] } ] }
    ])

    CourseListController { id: listController }
    CourseContentController { id: contentController }

    Component { id: cardComponent; CourseCard { width: 300; height: 390 } }
    Component { id: detailComponent; CourseDetailScreen { width: root.width; height: root.height } }
    Component { id: dashboardComponent; DashboardScreen { width: root.width; height: root.height } }
    Component { id: panelComponent; CourseContentsPanel { width: 360; height: 700 } }

    SignalSpy { id: pushSpy; target: Router; signalName: "pushRequested" }

    function manyCourses(count) {
        const courses = [];
        for (let i = 0; i < count; ++i)
            courses.push({ IDCourses: "C" + i, Name: "Khóa học số " + i, TrainerName: "Cô Lan", VideoWatched: i,
                           TotalVideo: 40, Ratio: i * 2, Duration: 10, View: 10, Views: 4, LinkAvatar: "" });
        return JSON.stringify(courses);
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
        // Flickables and controls keep their content under contentItem.
        if (item.contentItem && item.contentItem !== item)
            return find(item.contentItem, name);
        return null;
    }

    function findAll(item, prefix, out) {
        if (!item)
            return out;
        if (item.objectName && item.objectName.startsWith(prefix) && item.visible)
            out.push(item);
        const kids = item.children || [];
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], prefix, out);
        return out;
    }

    TestCase {
        name: "CoursePages"
        when: windowShown

        function init() {
            listController.adoptAnswer(root.courseList);
            contentController.adoptAnswer(root.content);
        }

        function test_cardValues() {
            compare(listController.kind, CourseListController.Loaded);
            const card = createTemporaryObject(cardComponent, root, listController.courses.get(0));
            compare(find(card, "course_card_name").text, "LẬP TRÌNH C++ CƠ BẢN");
            compare(find(card, "course_card_teacher").text, "GV: Thầy Nam");
            compare(find(card, "course_card_counts").text, "3/10 video · Tạm dừng");
            compare(find(card, "course_card_hours_text").text, "12+ giờ");
            compare(find(card, "course_card_ratio").text, "130%");
            verify(find(card, "course_card_placeholder").visible, "no cover: placeholder");

            const other = createTemporaryObject(cardComponent, root, listController.courses.get(1));
            compare(find(other, "course_card_name").text, "TIẾNG ANH");
            verify(!find(other, "course_card_teacher").visible);
            compare(find(other, "course_card_counts").text, "0/0 video");
            verify(!find(other, "course_card_hours").visible);
            compare(find(other, "course_card_ratio").text, "-5%");
        }

        function test_brokenCoverShowsPlaceholder() {
            const course = Object.assign({}, listController.courses.get(0), { avatarUrl: "http://127.0.0.1:9/none.png" });
            const card = createTemporaryObject(cardComponent, root, course);
            const cover = find(card, "course_card_cover");
            tryCompare(cover, "status", CoverPicture.Error, 5000);
            verify(find(card, "course_card_placeholder").visible);
            const script = Object.assign({}, course, { avatarUrl: "file:///etc/hostname" });
            const other = createTemporaryObject(cardComponent, root, script);
            compare(find(other, "course_card_cover").status, CoverPicture.Error);
        }

        function test_lessonSummaries() {
            const page = createTemporaryObject(detailComponent, root, {
                route: null, args: Records.courseDetail({ idUser: "101" }, listController.courseAt(0)),
                content: contentController });
            compare(find(page, "course_detail_companion").text, "Chúng ta sẽ đồng hành cùng nhau 12+ giờ học.");
            compare(find(page, "course_detail_watched").text, "Đã xem 3/10 video (130%)");
            // The list builds its tiles when it lays itself out, and settles once the header's
            // texts have their height.
            tryVerify(() => find(page, "chapter_tile_c1") !== null);
            waitForRendering(page);
            const tile = find(page, "chapter_tile_c1");
            compare(find(tile, "chapter_tile_number").text, "Chương 1:");
            compare(find(tile, "chapter_tile_title").text, "Giới thiệu (1 giờ)");
            verify(!tile.expanded);
            mouseClick(find(tile, "chapter_tile_title"));
            verify(tile.expanded);
            compare(find(tile.lessonRow("l1"), "lesson_row_summary").text, "2 video · 12:30");
            compare(find(tile.lessonRow("l2"), "lesson_row_summary").text, "1 tài liệu");
            compare(find(tile.lessonRow("l3"), "lesson_row_summary").text, "Chưa có nội dung · 5 phút");
            mouseClick(find(tile, "chapter_tile_title"));
            verify(!tile.expanded);
        }

        function test_lessonTargetExpandsAndTints() {
            const page = createTemporaryObject(detailComponent, root, {
                route: null, args: Records.courseDetail({ idUser: "101" }, listController.courseAt(0)),
                content: contentController });
            page.height = 300;
            tryVerify(() => find(page, "chapter_tile_c2") !== null);
            const tile = find(page, "chapter_tile_c2");
            verify(!tile.expanded);
            page.showTarget(Records.target({ courseId: "KH01", kind: 2, chapterId: "c2", lessonId: "l4" }));
            verify(tile.expanded);
            const row = tile.lessonRow("l4");
            verify(row);
            verify(find(row, "lesson_row_tint").visible);
            verify(!find(find(page, "chapter_tile_c1"), "chapter_tile_tint").visible);
            const scroll = find(page, "course_detail_scroll");
            tryVerify(() => scroll.contentY > 0, 2000, "the row is scrolled into view");

            page.showTarget(Records.target({ courseId: "KH01", kind: 1, chapterId: "c3" }));
            verify(page.isExpanded("c3"));
            tryVerify(() => find(page, "chapter_tile_c3") !== null, 2000, "the tile is built as it comes into view");
            const third = find(page, "chapter_tile_c3");
            verify(third.expanded);
            verify(find(third, "chapter_tile_tint").visible);
            verify(!find(row, "lesson_row_tint").visible);

            page.showTarget(Records.target({ courseId: "KH01", kind: 0 }));
            verify(find(page, "course_detail_header_tint").visible);
        }

        // The whole list is reachable with the mouse wheel alone, and its last card opens its course.
        function test_dashboardScrollsToTheLastCourse() {
            const page = createTemporaryObject(dashboardComponent, root, { session: Records.session({ idUser: "", name: "Lan" }) });
            // The page's own load fails without a service; the prepared answer then replaces it.
            tryVerify(() => page.controller.kind !== CourseListController.Initial
                      && page.controller.kind !== CourseListController.Loading, 15000);
            page.controller.adoptAnswer(root.manyCourses(44));
            const list = find(page, "course_list");
            tryVerify(() => list.visible && list.count === 44);
            let steps = 0;
            for (; steps < 400 && !list.atYEnd; ++steps) {
                mouseWheel(list, list.width / 2, list.height / 2, 0, -120);
                wait(0);
            }
            verify(list.atYEnd, "the end of the list is reached after " + steps + " wheel steps");
            const rows = Math.ceil(44 / list.columns);
            verify(list.contentHeight >= rows * list.cellHeight, "every row counts in the list's height");
            const last = find(page, "course_card_C43");
            verify(last && last.visible, "the last card is built");
            const top = last.mapToItem(list, 0, 0).y;
            verify(top >= 0 && top + last.height <= list.height, "the last card is in sight: " + top);
            pushSpy.clear();
            mouseClick(last);
            compare(pushSpy.count, 1);
            const scope = pushSpy.signalArguments[0][0];
            compare(scope.args.course.id, "C43");
            compare(scope.args.course.name, "Khóa học số 43");
            Router.discard(scope);
        }

        function test_panelFilter() {
            const panel = createTemporaryObject(panelComponent, root, {
                controller: contentController, courseId: "KH01", userId: "101", currentVideoId: "v4" });
            const rows = panel.contents;
            const chapterNumbers = () => {
                const out = [];
                for (let i = 0; i < rows.count; ++i) {
                    if (rows.rowKindAt(i) === CourseContentsListModel.ChapterRow)
                        out.push(rows.data(rows.index(i, 0), CourseContentsListModel.NumberLineRole));
                }
                return out;
            };
            compare(chapterNumbers(), ["Chương 1:", "Chương 2:", "Chương 3:"]);
            tryVerify(() => find(panel, "course_contents_current_row") !== null);
            const field = find(panel, "course_contents_filter");
            field.text = "  đạo HÀM ";
            compare(panel.filter, "đạo HÀM");
            compare(chapterNumbers(), ["Chương 2:"]);
            verify(rows.currentRow >= 0);
            field.text = "dao ham";
            compare(rows.count, 0);
            verify(find(panel, "course_contents_no_match").visible);
            field.text = "giải";
            compare(chapterNumbers(), ["Chương 3:"]);
            compare(rows.currentRow, -1);
            field.text = "cương";
            compare(rows.count, 3);
            compare(rows.data(rows.index(2, 0), CourseContentsListModel.TitleRole), "Tài liệu 1: Đề cương");
            compare(rows.documentAt(2).name, "Đề cương");
            compare(rows.rowKindAt(2), CourseContentsListModel.DocumentRow);
            compare(rows.documentAt(0).id, "");
        }
    }
}
