#include "courses/course_find_controller.h"
#include "courses/course_find_fold.h"
#include "courses/course_find_index.h"
#include "courses/course_repository.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

CourseItem course(const QString &id, const QString &name, const QString &teacher = {}, const QString &description = {})
{
    CourseItem c;
    c.id = id;
    c.name = name;
    c.trainerName = teacher;
    c.description = description;
    return c;
}

QList<Chapter> chapters(const char *json)
{
    return CourseRepository::decodeCourseContent(QString::fromUtf8(json));
}

// "kind:title" of each result, best first. Results equal in kind and folded title have no order
// among themselves: such runs are put in title order, so the tables can list them.
QStringList shown(QList<CourseFindEntry> results)
{
    for (qsizetype i = 0; i < results.size();) {
        qsizetype j = i + 1;
        while (j < results.size() && results[j].kind == results[i].kind
               && results[j].foldedTitle == results[i].foldedTitle)
            ++j;
        std::sort(results.begin() + i, results.begin() + j,
                  [](const CourseFindEntry &a, const CourseFindEntry &b) { return a.title < b.title; });
        i = j;
    }
    QStringList out;
    for (const CourseFindEntry &e : results)
        out << courseFindKindName(e.kind) + u':' + e.title;
    return out;
}

} // namespace

class TstCourseFind : public QObject
{
    Q_OBJECT

private slots:
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("lesson title") << "Bài 1: Giới thiệu" << "bai 1 gioi thieu";
        QTest::newRow("subject and grade") << "Ngữ văn 12" << "ngu van 12";
        QTest::newRow("capitals with diacritics") << "ĐẠI SỐ" << "dai so";
        QTest::newRow("đ and Đ") << "Đường đi" << "duong di";
        QTest::newRow("runs and ends") << "  --Hàm   số!!  " << "ham so";
        QTest::newRow("punctuation only") << " .,;:!?-–—…\"'() " << "";
        QTest::newRow("empty") << "" << "";
        // Decomposed text keeps its base letters; the combining marks separate like punctuation.
        QTest::newRow("e + combining marks") << QStringLiteral("Vie\u0323\u0302t") << "vie t";
        QTest::newRow("other Latin letters") << "Çà ñ ß" << "a";
        QTest::newRow("other scripts") << "Привет 你好 abc" << "abc";
        QTest::newRow("emoji") << QStringLiteral("a\U0001F600b") << "a b";
        QTest::newRow("newline and tab") << "dòng 1\n\tdòng 2" << "dong 1 dong 2";
        QTest::newRow("dotted capital I") << QStringLiteral("\u0130stanbul") << "i stanbul";
        QTest::newRow("digits stay") << "IELTS 6.5+" << "ielts 6 5";
    }
    void fold()
    {
        QFETCH(QString, text);
        QTEST(foldForSearch(text), "folded");
    }

    // Every member of every letter group, small and capital, folds to the group's letter.
    void foldsEveryLetterGroup_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QChar>("letter");
        QTest::newRow("a") << QStringLiteral("àáạảãâầấậẩẫăằắặẳẵ") << QChar(u'a');
        QTest::newRow("e") << QStringLiteral("èéẹẻẽêềếệểễ") << QChar(u'e');
        QTest::newRow("i") << QStringLiteral("ìíịỉĩ") << QChar(u'i');
        QTest::newRow("o") << QStringLiteral("òóọỏõôồốộổỗơờớợởỡ") << QChar(u'o');
        QTest::newRow("u") << QStringLiteral("ùúụủũưừứựửữ") << QChar(u'u');
        QTest::newRow("y") << QStringLiteral("ỳýỵỷỹ") << QChar(u'y');
        QTest::newRow("d") << QStringLiteral("đ") << QChar(u'd');
    }
    void foldsEveryLetterGroup()
    {
        QFETCH(QString, members);
        QFETCH(QChar, letter);
        const QString expected(members.size(), letter);
        QCOMPARE(foldForSearch(members), expected);
        QCOMPARE(foldForSearch(members.toUpper()), expected);
    }

    void buildEntriesWalksDepthFirst()
    {
        const QList<CourseItem> courses{course("KH01", "Toán 12", "Trần An", "Ôn thi đại học"), course("KH02", "Văn")};
        const QHash<QString, QList<Chapter>> contents{{"KH01", chapters(R"([
            {"IDChapter": "c1", "Name": "Đại số", "Describes": "Phương trình", "lstLesson": [
                {"IDLesson": "l1", "Title": "Bài 1", "lstPart": [{"Part": "v1", "PartName": "Giới thiệu"}],
                 "Resources": [{"ID": "d1", "Name": "Đề cương"}]}]}])")}};
        const QList<CourseFindEntry> entries = buildEntries(courses, contents);
        QStringList seen;
        for (const CourseFindEntry &e : entries)
            seen << e.resultKey() + u'|' + e.title + u'|' + e.subtitle;
        QCOMPARE(seen, (QStringList{
                           "course_find_result_course_KH01|Toán 12|Khóa học · GV: Trần An",
                           "course_find_result_chapter_c1|Đại số|Toán 12",
                           "course_find_result_lesson_l1|Bài 1|Toán 12 · Đại số",
                           "course_find_result_video_v1|Giới thiệu|Toán 12 · Đại số · Bài 1",
                           "course_find_result_resource_d1|Đề cương|Toán 12 · Đại số · Bài 1",
                           "course_find_result_course_KH02|Văn|Khóa học",
                       }));
        // The search text is the folded title, subtitle and extra, as one folding of them joined.
        for (const CourseFindEntry &e : entries) {
            const QString extra = e.kind == CourseFindKind::course ? e.course.description
                : e.kind == CourseFindKind::chapter                ? QStringLiteral("Phương trình")
                                                                   : QString();
            QCOMPARE(e.searchText, foldForSearchAscii(e.title + u' ' + e.subtitle + u' ' + extra));
            QCOMPARE(e.foldedTitle, foldForSearchAscii(e.title));
        }
        const CourseFindTarget &video = entries[3].target;
        QCOMPARE(video.courseId, QStringLiteral("KH01"));
        QCOMPARE(video.chapterId, QStringLiteral("c1"));
        QCOMPARE(video.lessonId, QStringLiteral("l1"));
        QCOMPARE(video.itemId, QStringLiteral("v1"));
        QCOMPARE(entries[1].target.lessonId, std::nullopt);
        QCOMPARE(entries[5].target.chapterId, std::nullopt);
    }

    void searchRanks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("exact, prefix, then through the subtitle")
            << "bai 1" << QStringList{"lesson:Bài 1", "lesson:Bài 10", "video:Mở đầu"};
        QTest::newRow("either spelling, any case") << "ĐẠI SỐ" << QStringList{"chapter:dai so", "chapter:Đại số",
                                                                            "lesson:Bài 1", "lesson:Bài 10",
                                                                            "lesson:Bài 2", "video:Mở đầu"};
        QTest::newRow("teacher through the subtitle") << "tran an" << QStringList{"course:Toán"};
        QTest::newRow("course description, not its chapters") << "luyen thi" << QStringList{"course:Toán"};
        QTest::newRow("words apart") << "mo bai" << QStringList{"video:Mở đầu"};
        QTest::newRow("punctuation only") << " ?! " << QStringList{};
        QTest::newRow("nothing") << "vat ly" << QStringList{};
    }
    void searchRanks()
    {
        const QList<CourseItem> courses{course("K", "Toán", "Trần An", "Luyện thi")};
        const QHash<QString, QList<Chapter>> contents{{"K", chapters(R"([
            {"IDChapter": "c1", "Name": "Đại số", "lstLesson": [
                {"IDLesson": "l10", "Title": "Bài 10"},
                {"IDLesson": "l1", "Title": "Bài 1", "lstPart": [{"Part": "v1", "PartName": "Mở đầu"}]}]},
            {"IDChapter": "c2", "Name": "dai so", "lstLesson": [{"IDLesson": "l2", "Title": "Bài 2"}]}])")}};
        QFETCH(QString, query);
        QTEST(shown(search(buildEntries(courses, contents), query)), "expected");
    }

    // Equal score: course, chapter, lesson, video, document; then the folded title in code-unit order.
    void searchTiesByKindThenTitle()
    {
        const QList<CourseItem> courses{course("K", "Mở đầu")};
        const QHash<QString, QList<Chapter>> contents{{"K", chapters(R"([
            {"IDChapter": "c1", "Name": "Mở đầu", "lstLesson": [
                {"IDLesson": "l1", "Title": "Mở đầu",
                 "lstPart": [{"Part": "v2", "PartName": "Mở đầu b"}, {"Part": "v1", "PartName": "Mở đầu a"},
                             {"Part": "v3", "PartName": "Mở đầu"}],
                 "Resources": [{"ID": "d1", "Name": "Mở đầu"}]}]}])")}};
        QCOMPARE(shown(search(buildEntries(courses, contents), "mo dau")),
                 (QStringList{"course:Mở đầu", "chapter:Mở đầu", "lesson:Mở đầu", "video:Mở đầu", "resource:Mở đầu",
                              "video:Mở đầu a", "video:Mở đầu b"}));
    }

    void searchKeepsTheBestHundred()
    {
        // 150 matching lessons; "Bài 149" ranks first (equal), then the ones that start with it.
        QString lessons;
        for (int i = 0; i < 150; ++i)
            lessons += QStringLiteral(R"(%1{"IDLesson": "l%2", "Title": "Bài 149 phần %2"})").arg(i ? "," : "").arg(i);
        const QList<CourseItem> courses{course("K", "Toán")};
        QHash<QString, QList<Chapter>> contents;
        contents.insert("K", CourseRepository::decodeCourseContent(
                                 QStringLiteral(R"([{"IDChapter": "c", "Name": "Bài 149", "lstLesson": [%1]}])").arg(lessons)));
        const QList<CourseFindEntry> results = search(buildEntries(courses, contents), "bai 149");
        QCOMPARE(results.size(), 100);
        QCOMPARE(results[0].kind, CourseFindKind::chapter);
        // The rest in code-unit order of their folded titles: "... phan 0", "... phan 1", "... phan 10", ...
        QCOMPARE(results[1].title, QStringLiteral("Bài 149 phần 0"));
        QCOMPARE(results[2].title, QStringLiteral("Bài 149 phần 1"));
        QCOMPARE(results[3].title, QStringLiteral("Bài 149 phần 10"));
        for (int i = 2; i < results.size(); ++i)
            QVERIFY(results[i - 1].foldedTitle <= results[i].foldedTitle);
    }

    void feedFromDashboard_data()
    {
        QTest::addColumn<int>("state"); // index into the states below
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loading");
        QTest::newRow("initial") << 0 << 0 << "" << true;
        QTest::newRow("loading") << 1 << 0 << "" << true;
        QTest::newRow("loaded, content loading") << 2 << 2 + 1 + 1 << "" << true;
        QTest::newRow("loaded, some failed") << 3 << 2 << "Chưa tải được nội dung của 1 khóa học." << false;
        QTest::newRow("error") << 4 << 0 << "Lỗi mạng" << false;
        QTest::newRow("session ended") << 5 << 0 << "Đăng nhập nơi khác" << false;
    }
    void feedFromDashboard()
    {
        const QList<CourseItem> courses{course("A", "Một"), course("B", "Hai")};
        const QHash<QString, QList<Chapter>> contents{
            {"A", chapters(R"([{"IDChapter": "c", "Name": "Chương", "lstLesson": [{"IDLesson": "l", "Title": "Bài"}]}])")}};
        const QList<CourseListState> states{
            CourseListInitial{},
            CourseListLoading{},
            CourseListLoaded{courses, contents, CourseFindIndexStatus::loading, std::nullopt},
            CourseListLoaded{courses, {}, CourseFindIndexStatus::failure,
                             QStringLiteral("Chưa tải được nội dung của 1 khóa học.")},
            CourseListError{QStringLiteral("Lỗi mạng")},
            CourseListSessionEnded{QStringLiteral("Đăng nhập nơi khác")},
        };
        QFETCH(int, state);
        QFETCH(QString, message);
        CourseFindController controller;
        controller.setEntries(buildEntries({course("X", "Cũ")}, {}), QStringLiteral("cũ"), false);
        QSignalSpy changed(&controller, &CourseFindController::changed);
        controller.feed(states[state]);
        QCOMPARE(changed.count(), 1);
        QTEST(int(controller.entries().size()), "entries");
        QCOMPARE(controller.message(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        QTEST(controller.loading(), "loading");
    }

    void feedFromCoursePage_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loading");
        QTest::newRow("initial") << 0 << QStringList{"course_find_result_course_A"} << "" << true;
        QTest::newRow("loading") << 1 << QStringList{"course_find_result_course_A"} << "" << true;
        QTest::newRow("loaded") << 2 << QStringList{"course_find_result_course_A", "course_find_result_chapter_c"}
                                << "" << false;
        QTest::newRow("error") << 3 << QStringList{"course_find_result_course_A"} << "Hết thời gian" << false;
    }
    void feedFromCoursePage()
    {
        const QList<CourseContentState> states{
            CourseContentInitial{},
            CourseContentLoading{},
            CourseContentLoaded{chapters(R"([{"IDChapter": "c", "Name": "Chương"}])")},
            CourseContentError{QStringLiteral("Hết thời gian"), false},
        };
        QFETCH(int, state);
        QFETCH(QString, message);
        CourseFindController controller;
        controller.feed(course("A", "Một"), states[state]);
        QStringList keys;
        for (const CourseFindEntry &e : controller.entries())
            keys << e.resultKey();
        QTEST(keys, "keys");
        QCOMPARE(controller.message(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        QTEST(controller.loading(), "loading");
    }

    // The query lives with the controller; every edit and every new entries list recomputes the results.
    void controllerRecomputesOnEveryChange()
    {
        CourseFindController controller;
        CourseFindResultListModel *results = controller.results();
        QSignalSpy changed(&controller, &CourseFindController::changed);
        controller.setQuery(QStringLiteral("  ?? "));
        QVERIFY(controller.queryIsEmpty());
        controller.setQuery(QStringLiteral("van"));
        QVERIFY(!controller.queryIsEmpty());
        QCOMPARE(results->count(), 0);
        controller.setEntries(buildEntries({course("A", "Ngữ văn 12"), course("B", "Toán")}, {}));
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->data(results->index(0), CourseFindResultListModel::KeyRole).toString(),
                 QStringLiteral("course_find_result_course_A"));
        const QVariantMap choice = controller.choice(0);
        QCOMPARE(choice.value("course").toMap().value("name").toString(), QStringLiteral("Ngữ văn 12"));
        QCOMPARE(choice.value("target").toMap().value("kind").toInt(), 0);
        QVERIFY(controller.choice(1).isEmpty());
        controller.setQuery(QStringLiteral("van"));
        QCOMPARE(changed.count(), 3);
    }

    // Long, odd and foreign input is searched without trouble (the timing is the find bench's).
    void oddQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("expected");
        QTest::newRow("10 000 letters") << QString(10000, u'a') << 0;
        QTest::newRow("10 000 words") << QStringLiteral("a ").repeated(5000) << 1;
        QTest::newRow("emoji") << QStringLiteral("\U0001F600\U0001F4DA") << 0;
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0323") << 0;
        QTest::newRow("other script") << QStringLiteral("数学") << 0;
        QTest::newRow("pasted newline") << QStringLiteral("ngu\nvan") << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("van") << 1;
    }
    void oddQueries()
    {
        QFETCH(QString, query);
        QTEST(int(search(buildEntries({course("A", "Ngữ văn a")}, {}), query).size()), "expected");
    }
};

QTEST_GUILESS_MAIN(TstCourseFind)
#include "tst_course_find.moc"
