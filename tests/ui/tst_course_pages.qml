import QtQuick
import QtTest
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
    Component { id: panelComponent; CourseContentsPanel { width: 360; height: 700 } }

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
            const card = createTemporaryObject(cardComponent, root, { course: listController.courses[0] });
            compare(find(card, "course_card_name").text, "LẬP TRÌNH C++ CƠ BẢN");
            compare(find(card, "course_card_teacher").text, "GV: Thầy Nam");
            compare(find(card, "course_card_counts").text, "3/10 video · Tạm dừng");
            compare(find(card, "course_card_hours_text").text, "12+ giờ");
            compare(find(card, "course_card_ratio").text, "130%");
            verify(find(card, "course_card_placeholder").visible, "no cover: placeholder");

            const other = createTemporaryObject(cardComponent, root, { course: listController.courses[1] });
            compare(find(other, "course_card_name").text, "TIẾNG ANH");
            verify(!find(other, "course_card_teacher").visible);
            compare(find(other, "course_card_counts").text, "0/0 video");
            verify(!find(other, "course_card_hours").visible);
            compare(find(other, "course_card_ratio").text, "-5%");
        }

        function test_brokenCoverShowsPlaceholder() {
            const course = Object.assign({}, listController.courses[0], { avatarUrl: "http://127.0.0.1:9/none.png" });
            const card = createTemporaryObject(cardComponent, root, { course: course });
            const cover = find(card, "course_card_cover");
            tryCompare(cover, "status", CoverPicture.Error, 5000);
            verify(find(card, "course_card_placeholder").visible);
            const script = Object.assign({}, course, { avatarUrl: "file:///etc/hostname" });
            const other = createTemporaryObject(cardComponent, root, { course: script });
            compare(find(other, "course_card_cover").status, CoverPicture.Error);
        }

        function test_lessonSummaries() {
            const page = createTemporaryObject(detailComponent, root, {
                args: { session: { idUser: "101" }, course: listController.courses[0], target: null },
                controller: contentController });
            compare(find(page, "course_detail_companion").text, "Chúng ta sẽ đồng hành cùng nhau 12+ giờ học.");
            compare(find(page, "course_detail_watched").text, "Đã xem 3/10 video (130%)");
            const tile = find(page, "chapter_tile_c1");
            verify(tile);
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
                args: { session: { idUser: "101" }, course: listController.courses[0], target: null },
                controller: contentController });
            page.height = 300;
            const tile = find(page, "chapter_tile_c2");
            verify(!tile.expanded);
            page.showTarget({ courseId: "KH01", kind: 2, chapterId: "c2", lessonId: "l4" });
            verify(tile.expanded);
            const row = tile.lessonRow("l4");
            verify(row);
            verify(find(row, "lesson_row_tint").visible);
            verify(!find(find(page, "chapter_tile_c1"), "chapter_tile_tint").visible);
            const scroll = find(page, "course_detail_scroll");
            tryVerify(() => scroll.contentY > 0, 2000, "the row is scrolled into view");

            page.showTarget({ courseId: "KH01", kind: 1, chapterId: "c3" });
            const third = find(page, "chapter_tile_c3");
            verify(third.expanded);
            verify(find(third, "chapter_tile_tint").visible);
            verify(!find(row, "lesson_row_tint").visible);

            page.showTarget({ courseId: "KH01", kind: 0 });
            verify(find(page, "course_detail_header_tint").visible);
        }

        function test_panelFilter() {
            const panel = createTemporaryObject(panelComponent, root, {
                controller: contentController, courseId: "KH01", userId: "101", currentVideoId: "v4" });
            compare(panel.contents.length, 3);
            const field = find(panel, "course_contents_filter");
            field.text = "  đạo HÀM ";
            compare(panel.filter, "đạo HÀM");
            compare(panel.contents.length, 1);
            compare(panel.contents[0].numberLine, "Chương 2:");
            verify(panel.contents[0].holdsCurrent);
            tryVerify(() => panel.currentRow !== null);
            field.text = "dao ham";
            compare(panel.contents.length, 0);
            verify(find(panel, "course_contents_no_match").visible);
            field.text = "giải";
            compare(panel.contents.length, 1);
            compare(panel.contents[0].numberLine, "Chương 3:");
            field.text = "cương";
            compare(panel.contents[0].lessons[0].resources[0].rowTitle, "Tài liệu 1: Đề cương");
            compare(panel.contents[0].lessons[0].parts.length, 0);
        }
    }
}
