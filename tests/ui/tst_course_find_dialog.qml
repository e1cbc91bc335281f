import QtQuick
import QtQuick.Templates as T
import QtTest
import ZxrStudyTest
import ZxrStudy.Core
import ZxrStudy.Courses

// The find dialog on the course page and the dashboard, drawn from answers the pages already
// hold (no service): hint, clear button, loading notices, keys, Ctrl+F, size, and what a chosen
// result does on each page.
Item {
    id: root
    width: 1100
    height: 800

    readonly property string courseList: JSON.stringify([
        { IDCourses: "KH01", Name: "Toán 12", TrainerName: "Trần An", Describes: "Luyện thi" },
        { IDCourses: "KH02", Name: "Ngữ văn 12" }
    ])
    function content(prefix) {
        const chapters = [];
        for (let c = 1; c <= 12; ++c) {
            const lessons = [];
            for (let l = 1; l <= 4; ++l)
                lessons.push({ IDLesson: prefix + "l" + c + "_" + l, IDChapter: prefix + "c" + c,
                               Title: "Bài " + l + " của chương " + c,
                               lstPart: [{ Part: prefix + "v" + c + "_" + l, PartName: "Video bài " + l }],
                               Resources: [] });
            chapters.push({ IDChapter: prefix + "c" + c, Name: c === 11 ? "Đại số tổ hợp" : "Chương số " + c,
                            lstLesson: lessons });
        }
        return JSON.stringify(chapters);
    }

    CourseContentController { id: contentController }

    Component { id: detailComponent; CourseDetailScreen { width: root.width; height: root.height } }
    Component { id: dashboardComponent; DashboardScreen { width: root.width; height: root.height } }
    Component { id: freshContent; CourseContentController {} }

    Component { id: dialogComponent; CourseFindDialog {} }
    Component { id: findControllerComponent; CourseFindController {} }

    SignalSpy { id: pushSpy; target: Router; signalName: "pushRequested" }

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

    // The open find dialog, found from the window's overlay.
    function openDialog() {
        const overlay = T.Overlay.overlay;
        const box = find(overlay, "course_find_overlay");
        return box && box.visible ? box : null;
    }

    function dialogCount() {
        let n = 0;
        const kids = T.Overlay.overlay.children;
        for (let i = 0; i < kids.length; ++i) {
            if (find(kids[i], "course_find_overlay"))
                n += 1;
        }
        return n;
    }

    TestCase {
        id: test
        name: "CourseFindDialog"
        when: windowShown

        function coursePage(controller) {
            const page = createTemporaryObject(detailComponent, root, {
                route: null,
                args: Records.courseDetail({ idUser: "101" }, Records.course({ id: "KH01", name: "Toán", trainerName: "Trần An" })),
                content: controller || null });
            page.forceActiveFocus();
            return page;
        }

        function typeQuery(text) {
            const field = find(openDialog(), "course_find_text_field");
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
            return field;
        }

        function closeDialog() {
            if (openDialog()) {
                keyClick(Qt.Key_Escape);
                tryVerify(() => openDialog() === null);
            }
        }

        function init() {
            contentController.adoptAnswer(root.content(""));
        }

        function cleanup() {
            closeDialog();
        }

        function test_hintClearAndKeys() {
            const page = coursePage(contentController);
            mouseClick(find(page, "course_detail_find_button"));
            tryVerify(() => openDialog() !== null);
            const box = openDialog();
            const field = find(box, "course_find_text_field");
            tryVerify(() => field.activeFocus, 2000, "the field takes the focus");
            compare(field.Accessible.name, "Tìm khóa học, bài học hoặc video");
            // Empty, spaces or punctuation: the hint, never the list.
            verify(find(box, "course_find_hint").visible);
            verify(!find(box, "course_find_results").visible);
            verify(!find(box, "course_find_clear").visible, "no clear button for an empty query");
            keyClick("?");
            verify(find(box, "course_find_clear").visible, "the clear button comes with the first character");
            keyClick(Qt.Key_Space);
            keyClick("!");
            verify(find(box, "course_find_hint").visible);
            compare(find(box, "course_find_notice").text, "Nhập từ khóa để tìm trong nội dung khóa học.");
            verify(!find(box, "course_find_results").visible);

            mouseClick(find(box, "course_find_clear"));
            compare(page.findController.query, "");
            verify(field.activeFocus, "the focus is back in the field");
            typeQuery("DAI SO");
            const list = find(box, "course_find_results");
            // New rows get their items with the view's next layout.
            tryVerify(() => list.visible && list.count > 0 && list.itemAtIndex(0) !== null);
            // The first results open the list band by band, up to the whole results area.
            tryCompare(list, "height", list.parent.height);
            const first = list.itemAtIndex(0);
            compare(first.objectName, "course_find_result_chapter_c11");
            compare(first.Accessible.name, "Đại số tổ hợp");
            typeQuery(" TO HOP BAI 2");
            tryVerify(() => list.count === 2);
            compare(list.itemAtIndex(0).objectName, "course_find_result_lesson_l11_2");
            compare(list.itemAtIndex(1).objectName, "course_find_result_video_v11_2");
        }

        function test_ctrlFOpensOneDialogAndKeepsTheQuery() {
            const page = coursePage(contentController);
            keySequence("Ctrl+F");
            tryVerify(() => openDialog() !== null);
            keySequence("Ctrl+F");
            wait(50);
            compare(dialogCount(), 1);
            typeQuery("bai 3");
            const field = find(openDialog(), "course_find_text_field");
            field.cursorPosition = 0;
            keySequence("Ctrl+F");
            compare(field.cursorPosition, field.text.length, "Ctrl+F inside puts the caret at the end");
            compare(dialogCount(), 1);
            closeDialog();
            verify(!page.findDialogOpen);
            tryVerify(() => page.activeFocus);
            keySequence("Ctrl+F");
            tryVerify(() => openDialog() !== null);
            compare(find(openDialog(), "course_find_text_field").text, "bai 3", "the query lives with the page");
            verify(find(openDialog(), "course_find_results").count > 0);
        }

        function test_loadingNotices() {
            const content = createTemporaryObject(freshContent, root);
            const page = coursePage(content);
            mouseClick(find(page, "course_detail_find_button"));
            tryVerify(() => openDialog() !== null);
            typeQuery("chuong 11");
            const box = openDialog();
            verify(find(box, "course_find_progress").visible, "the progress bar while content is expected");
            compare(find(box, "course_find_notice").text, "Đang tải thêm nội dung khóa học…");
            // The content arrives while the dialog is open: the results follow.
            content.adoptAnswer(root.content(""));
            tryVerify(() => find(box, "course_find_results").visible);
            verify(!find(box, "course_find_progress").visible);
            typeQuery("zzz");
            compare(find(box, "course_find_notice").text, "Không tìm thấy kết quả.");
            verify(!find(box, "course_find_message").visible);
        }

        function test_sizeFollowsTheWindow_data() {
            return [
                { tag: "small", w: 500, h: 600, boxW: 468, boxH: 432 },
                { tag: "large", w: 1400, h: 1000, boxW: 640, boxH: 560 },
            ];
        }
        function test_sizeFollowsTheWindow(data) {
            const window = root.Window.window;
            const oldW = window.width, oldH = window.height;
            window.width = data.w;
            window.height = data.h;
            try {
                const page = coursePage(contentController);
                page.openFind();
                tryVerify(() => openDialog() !== null);
                const popup = openDialog().parent;
                tryCompare(popup, "width", data.boxW);
                tryCompare(popup, "height", data.boxH);
                closeDialog();
            } finally {
                window.width = oldW;
                window.height = oldH;
            }
        }

        function test_chapterOnCoursePageShownInPlace() {
            const page = coursePage(contentController);
            page.openFind();
            tryVerify(() => openDialog() !== null);
            typeQuery("dai so to hop");
            const list = find(openDialog(), "course_find_results");
            tryVerify(() => list.count > 0);
            mouseClick(list.itemAtIndex(0));
            tryVerify(() => openDialog() === null);
            const scroll = find(page, "course_detail_scroll");
            tryVerify(() => page.isExpanded("c11"));
            tryVerify(() => scroll.contentY > 300, 3000, "scrolled down to chapter 11");
            const tile = find(page, "chapter_tile_c11");
            verify(find(tile, "chapter_tile_tint").visible);
            tryVerify(() => {
                const top = tile.mapToItem(scroll, 0, 0).y;
                return top >= 0 && top < scroll.height / 2;
            }, 3000, "the tile sits near the top");
        }

        // A result's texts can be selected with the mouse without choosing it; a click chooses.
        function test_resultTextSelectableUnderThePointer() {
            const page = coursePage(contentController);
            page.openFind();
            tryVerify(() => openDialog() !== null);
            typeQuery("dai so to hop");
            const list = find(openDialog(), "course_find_results");
            tryVerify(() => list.count > 0 && list.itemAtIndex(0) !== null);
            const title = find(list.itemAtIndex(0), "course_find_result_title");
            compare(find(title, "selectable_text_copy"), null, "no selectable copy until the pointer comes");
            mouseMove(title, 2, title.height / 2);
            tryVerify(() => find(title, "selectable_text_copy") !== null);
            const copy = find(title, "selectable_text_copy");
            compare(copy.text, title.text);
            mouseDrag(copy, 1, copy.height / 2, copy.width / 2, 0);
            verify(copy.selectedText.length > 0, "dragging selects");
            verify(openDialog() !== null, "selecting chooses nothing");
            // The selection stays when the pointer leaves.
            mouseMove(list.itemAtIndex(0), list.itemAtIndex(0).width - 5, 5);
            wait(50);
            compare(find(title, "selectable_text_copy"), copy);
            wait(600); // not a double click
            mouseMove(copy, 2, copy.height / 2);
            mouseClick(copy, 2, copy.height / 2);
            tryVerify(() => openDialog() === null, 3000, "a plain click chooses the result");
        }

        function dashboardWithContent() {
            const page = createTemporaryObject(dashboardComponent, root, { session: Records.session({ idUser: "", name: "Lan" }) });
            tryVerify(() => page.controller.kind !== CourseListController.Initial
                      && page.controller.kind !== CourseListController.Loading, 15000);
            page.controller.adoptAnswer(root.courseList);
            page.controller.adoptContentAnswer("KH01", root.content(""));
            page.controller.adoptContentAnswer("KH02", root.content("n"));
            page.forceActiveFocus();
            return page;
        }

        // Leaving the dialog without choosing changes nothing on the dashboard: no page is pushed.
        function test_closingWithoutAChoicePushesNothing_data() {
            return [
                { tag: "close button", how: "button" },
                { tag: "Escape", how: "escape" },
                { tag: "a tap outside", how: "outside" },
            ];
        }
        function test_closingWithoutAChoicePushesNothing(data) {
            const page = dashboardWithContent();
            keySequence("Ctrl+F");
            tryVerify(() => openDialog() !== null);
            typeQuery("dai so");
            const list = find(openDialog(), "course_find_results");
            tryVerify(() => list.count > 0);
            pushSpy.clear();
            if (data.how === "button")
                mouseClick(find(openDialog(), "course_find_close"));
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(root, 4, 4);
            tryVerify(() => openDialog() === null);
            verify(!page.findDialogOpen);
            wait(50);
            compare(pushSpy.count, 0);
        }

        // The notice band: the controller's message, and with a retry action (the dashboard's) a
        // "Thử lại" button that runs it once per press and leaves the dialog open.
        function test_messageBandRunsTheRetry() {
            const content = createTemporaryObject(freshContent, root);
            content.adoptAnswer("not an answer");
            const findController = createTemporaryObject(findControllerComponent, root);
            findController.feedFromCourseContent(Records.course({ id: "KH01", name: "Toán" }), content);
            verify(findController.hasMessage);
            let retries = 0;
            const dialog = createTemporaryObject(dialogComponent, root, { controller: findController, canRetry: true });
            dialog.retryRequested.connect(() => { retries += 1; });
            dialog.open();
            tryVerify(() => openDialog() !== null);
            const band = find(openDialog(), "course_find_message");
            verify(band.visible);
            let shown = "";
            for (let i = 0; i < band.children.length; ++i) {
                if (band.children[i].text === findController.message)
                    shown = band.children[i].text;
            }
            compare(shown, findController.message);
            const retry = find(openDialog(), "course_find_retry");
            verify(retry.visible);
            compare(retry.text, "Thử lại");
            mouseClick(retry);
            compare(retries, 1);
            verify(openDialog() !== null);
        }

        // A course page's load error reaches the dialog as its message, with no retry button.
        function test_coursePageErrorHasNoRetry() {
            const content = createTemporaryObject(freshContent, root);
            content.adoptAnswer("not an answer");
            compare(content.kind, CourseContentController.Error);
            const page = coursePage(content);
            page.openFind();
            tryVerify(() => openDialog() !== null);
            verify(page.findController.hasMessage);
            verify(find(openDialog(), "course_find_message").visible);
            verify(!find(openDialog(), "course_find_retry").visible);
        }

        // The dashboard opens the chosen chapter's course page, which expands and scrolls to it.
        function test_chapterOnDashboardOpensItsCoursePage() {
            const page = createTemporaryObject(dashboardComponent, root, { session: Records.session({ idUser: "", name: "Lan" }) });
            tryVerify(() => page.controller.kind !== CourseListController.Initial
                      && page.controller.kind !== CourseListController.Loading, 15000);
            page.controller.adoptAnswer(root.courseList);
            page.controller.adoptContentAnswer("KH01", root.content(""));
            page.controller.adoptContentAnswer("KH02", root.content("n"));
            page.forceActiveFocus();
            keySequence("Ctrl+F");
            tryVerify(() => openDialog() !== null);
            compare(page.controller.indexStatus, CourseListController.IndexReady, "nothing was missing");
            typeQuery("DAI so to hop");
            const list = find(openDialog(), "course_find_results");
            // Both chapters fit best (equal titles, in no set order), then their lessons and videos.
            tryVerify(() => list.count === 2 + 16 && list.itemAtIndex(1) !== null);
            const best = [list.itemAtIndex(0).objectName, list.itemAtIndex(1).objectName].sort();
            compare(best, ["course_find_result_chapter_c11", "course_find_result_chapter_nc11"]);
            const row = list.itemAtIndex(0).objectName === "course_find_result_chapter_c11" ? 0 : 1;
            pushSpy.clear();
            mouseClick(find(list.itemAtIndex(row), "course_find_result_title"));
            tryVerify(() => openDialog() === null);
            compare(pushSpy.count, 1);
            const scope = pushSpy.signalArguments[0][0];
            compare(scope.args.course.id, "KH01");
            compare(scope.args.target.kind, 1);
            compare(scope.args.target.chapterId, "c11");
            const detail = createTemporaryObject(detailComponent, root, { route: null, args: scope.args, content: contentController });
            Router.discard(scope);
            const scroll = find(detail, "course_detail_scroll");
            tryVerify(() => detail.isExpanded("c11"), 3000);
            tryVerify(() => scroll.contentY > 300, 3000);
        }
    }
}
