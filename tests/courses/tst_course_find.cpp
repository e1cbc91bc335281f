/*
 * Tests the course search from the folding of text up to the rows of the result list. Course
 * records and decoded chapters become a flat list of entries, a folded query is matched against
 * the entries' search texts, and a controller holds entries and query together and keeps a list
 * model in step. The lower layers are checked against slow but simple definitions written out
 * here. The controller tests then compare its rows with a direct search, and count signals to see
 * that unchanged input causes no work. Functions ending in _data supply the rows for the test of
 * the same name.
 */
#include "courses/find/course_find_controller.h"
#include "courses/find/course_find_fold.h"
#include "courses/find/course_find_index.h"
#include "courses/find/course_find_search.h"
#include "courses/catalogue/course_repository.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Fields without a parameter keep their defaults. An empty teacher matters to the expected texts:
// the course subtitle is then just "Khóa học", without the "GV:" part.
CourseItem course(const QString &id, const QString &name, const QString &teacher = {}, const QString &description = {})
{
    CourseItem c;
    c.id = id;
    c.name = name;
    c.trainerName = teacher;
    c.description = description;
    return c;
}

// Goes through the repository's own decoder, so the chapters have the form that real content
// takes. The text must be UTF-8, as the Vietnamese names in the literals are.
QList<Chapter> chapters(const char *json)
{
    return CourseRepository::decodeCourseContent(QString::fromUtf8(json));
}

// "kind:title" of each result, best first. Results equal in kind and folded title have no order
// among themselves: such runs are put in title order, so the tables can list them.
QStringList shown(QList<CourseFindEntry> results)
{
    // Each pass takes one run [i, j) of equal kind and equal folded title. "Đại số" and "dai so"
    // are such a run when both are chapters, and come out as "dai so", "Đại số" because plain d
    // sorts before Đ. The order between runs is left alone, so a wrong ranking still shows.
    for (qsizetype i = 0; i < results.size();) {
        qsizetype j = i + 1;
        while (j < results.size() && results[j].kind == results[i].kind
               && results[j].foldedTitle() == results[i].foldedTitle())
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

// Only small letters are listed, because plainFold() lowers the text before it looks here. Each
// member must be a single precomposed code unit: the loop replaces one QChar at a time.
const std::pair<QChar, QString> kLetterGroups[] = {
    {u'a', QStringLiteral("àáạảãâầấậẩẫăằắặẳẵ")}, {u'e', QStringLiteral("èéẹẻẽêềếệểễ")},
    {u'i', QStringLiteral("ìíịỉĩ")},           {u'o', QStringLiteral("òóọỏõôồốộổỗơờớợởỡ")},
    {u'u', QStringLiteral("ùúụủũưừứựửữ")},      {u'y', QStringLiteral("ỳýỵỷỹ")},
    {u'd', QStringLiteral("đ")},
};

// The folding step by step as defined: full lower case, the letter groups in order, every run of
// anything but a-z and 0-9 to one space, trimmed.
QString plainFold(const QString &text)
{
    // Lowering can lengthen the text: the dotted capital İ becomes i and a combining dot. The dot
    // then counts as a separator, which is why "İstanbul" folds to "i stanbul".
    QString s = text.toLower();
    for (const auto &[letter, members] : kLetterGroups) {
        for (QChar member : members)
            s.replace(member, letter);
    }
    // Static, so the pattern is built once although the test below folds some 63,000 texts with
    // it. The plus sign makes a whole run of separators a single space.
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    return s.replace(others, QStringLiteral(" ")).trimmed();
}

// A catalogue with many near ties: courses, chapters, lessons, videos and documents whose names
// share words, numbers and Vietnamese letters.
QHash<QString, QList<Chapter>> catalogueContents(const QList<CourseItem> &courses, int chaptersPerCourse)
{
    // The output depends on nothing but the arguments, so calling again with the same courses
    // gives equal records in new objects. The "@same" steps and the feeding tests rely on that.
    const QStringList words{"Đại số", "Hình học", "Bài tập", "Giới thiệu", "Ôn tập", "Đề thi"};
    QHash<QString, QList<Chapter>> out;
    // Runs on across chapters and courses, so video and document ids never repeat within one
    // catalogue, while lesson numbers start again at 1 in each course and so produce near ties.
    int n = 0;
    for (const CourseItem &c : courses) {
        QString json = QStringLiteral("[");
        for (int h = 0; h < chaptersPerCourse; ++h) {
            // The two-argument arg() fills %1 and %2 in one go; each later arg() fills the lowest
            // number left, so the calls must stay in the order of the placeholders. The comma goes
            // before every element but the first, which keeps the array valid JSON.
            json += QStringLiteral(R"(%1{"IDChapter": "%2_c%3", "Name": "Chương %3: %4", "lstLesson": [)")
                        .arg(h ? "," : "", c.id).arg(h).arg(words[h % words.size()]);
            for (int l = 0; l < 4; ++l, ++n) {
                // For course K0, h = 1 and l = 2, n is 6: the lesson K0_c1_l2 is "Bài 7 Giới
                // thiệu", with the videos v6a "Video 7 Đại số" and v6b "Bài 7", and the document
                // d6 "Giới thiệu bài 2". That makes four entries for each lesson, and 1 + 4 * 4 =
                // 17 for each chapter.
                json += QStringLiteral(R"(%1{"IDLesson": "%2_c%3_l%4", "Title": "Bài %5 %6",
                                         "lstPart": [{"Part": "v%7a", "PartName": "Video %5 %8"},
                                                     {"Part": "v%7b", "PartName": "Bài %5"}],
                                         "Resources": [{"ID": "d%7", "Name": "%6 bài %4"}]})")
                            .arg(l ? "," : "", c.id).arg(h).arg(l).arg(h * 4 + l + 1)
                            .arg(words[(h + l) % words.size()]).arg(n).arg(words[n % words.size()]);
            }
            json += QStringLiteral("]}");
        }
        out.insert(c.id, CourseRepository::decodeCourseContent(json + u']'));
    }
    return out;
}

// A larger count only adds courses at the end: the first three of four equal the three of a
// smaller catalogue. The first is K0, "Toán 10 bài tập".
QList<CourseItem> catalogueCourses(int count)
{
    QList<CourseItem> out;
    for (int i = 0; i < count; ++i)
        out << course(QStringLiteral("K%1").arg(i), QStringLiteral("Toán %1 bài tập").arg(10 + i), "Trần An");
    return out;
}

// Keys identify entries better than titles do, since many titles in the catalogue are equal.
// Comparing key lists therefore checks the order inside ties as well.
QStringList resultKeys(const QList<CourseFindEntry> &entries)
{
    QStringList keys;
    for (const CourseFindEntry &e : entries)
        keys << e.resultKey();
    return keys;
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
        // The colon and the blank after it form one run and leave one space.
        QTest::newRow("lesson title") << "Bài 1: Giới thiệu" << "bai 1 gioi thieu";
        QTest::newRow("subject and grade") << "Ngữ văn 12" << "ngu van 12";
        QTest::newRow("capitals with diacritics") << "ĐẠI SỐ" << "dai so";
        QTest::newRow("đ and Đ") << "Đường đi" << "duong di";
        // Separators at either end vanish completely, while the run inside the text shrinks to one
        // space.
        QTest::newRow("runs and ends") << "  --Hàm   số!!  " << "ham so";
        QTest::newRow("punctuation only") << " .,;:!?-–—…\"'() " << "";
        QTest::newRow("empty") << "" << "";
        // Decomposed text keeps its base letters; the combining marks separate like punctuation.
        QTest::newRow("e + combining marks") << QStringLiteral("Vie\u0323\u0302t") << "vie t";
        // Only the listed letter groups lose their marks. Ç, ñ and ß are in none of them and act
        // as separators, so nothing but the a from à is left.
        QTest::newRow("other Latin letters") << "Çà ñ ß" << "a";
        QTest::newRow("other scripts") << "Привет 你好 abc" << "abc";
        // The emoji is two code units in UTF-16. Both are separators and together leave one space.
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
        // One letter is expected for each code unit, so this holds only while the members are
        // precomposed. A decomposed literal would count its combining marks too and fail here.
        const QString expected(members.size(), letter);
        QCOMPARE(foldForSearch(members), expected);
        QCOMPARE(foldForSearch(members.toUpper()), expected);
    }

    // One table lookup per character gives exactly the folding step by step, for every character.
    void foldEqualsThePlainDefinitionForEveryCharacter()
    {
        // Lone surrogates are separators (see oddQueries); the regular expression above refuses them.
        for (char32_t u = 0; u < 0x10000; ++u) {
            // Leaves 65,536 - 2,048 = 63,488 characters to compare.
            if (QChar::isSurrogate(u))
                continue;
            // The letters on both sides make a separator visible: it gives "x y", where a
            // character that was dropped would give "xy". Alone, both would be trimmed to nothing.
            const QString text = u'x' + QString(QChar(u)) + u'y';
            if (foldForSearch(text) != plainFold(text))
                QFAIL(qPrintable(QStringLiteral("U+%1: %2 instead of %3")
                                     .arg(uint(u), 4, 16, QChar(u'0'))
                                     .arg(foldForSearch(text), plainFold(text))));
        }
        // Cases that the loop over single code units cannot reach: characters made of surrogate
        // pairs, and several special letters in one text. The first string folds to "k i i", since
        // the Kelvin sign lowers to k and each dotted İ leaves an i and a separator.
        for (const QString &text : {QStringLiteral("\U00010400\U0001D400 \u212A \u0130\u0130"), // Deseret, math A, Kelvin
                                    QStringLiteral("ĐẠI SỐ \u0130stanbul ΣΑΣ")})
            QCOMPARE(foldForSearch(text), plainFold(text));
    }

    void buildEntriesWalksDepthFirst()
    {
        // KH02 has no contents at all, and must still give its own course entry after everything
        // that belongs to KH01.
        const QList<CourseItem> courses{course("KH01", "Toán 12", "Trần An", "Ôn thi đại học"), course("KH02", "Văn")};
        const QHash<QString, QList<Chapter>> contents{{"KH01", chapters(R"([
            {"IDChapter": "c1", "Name": "Đại số", "Describes": "Phương trình", "lstLesson": [
                {"IDLesson": "l1", "Title": "Bài 1", "lstPart": [{"Part": "v1", "PartName": "Giới thiệu"}],
                 "Resources": [{"ID": "d1", "Name": "Đề cương"}]}]}])")}};
        const QList<CourseFindEntry> entries = buildEntries(courses, contents);
        QStringList seen;
        for (const CourseFindEntry &e : entries)
            seen << e.resultKey() + u'|' + e.title + u'|' + e.subtitle;
        // Subtitles hold the path above an entry, outermost first, and only a course shows its
        // teacher there. A word from a chapter's name therefore also finds the lessons, videos and
        // documents below it.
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
            // The extra text can be searched but is not displayed. For a course it is the
            // description, for a chapter its "Describes" text, and for the other kinds it is
            // empty; the blanks then left at the end are trimmed by the folding.
            const QString extra = e.kind == CourseFindKind::course ? e.course->description
                : e.kind == CourseFindKind::chapter                ? QStringLiteral("Phương trình")
                                                                   : QString();
            // For KH01 this is "toan 12 khoa hoc gv tran an on thi dai hoc": the dot and the colon
            // of the subtitle end up as single spaces.
            QCOMPARE(e.searchText().toByteArray(), foldForSearchAscii(e.title + u' ' + e.subtitle + u' ' + extra));
            QCOMPARE(e.foldedTitle().toByteArray(), foldForSearchAscii(e.title));
        }
        const CourseFindTarget &video = entries[3].target;
        QCOMPARE(video.courseId, QStringLiteral("KH01"));
        QCOMPARE(video.chapterId, QStringLiteral("c1"));
        QCOMPARE(video.lessonId, QStringLiteral("l1"));
        QCOMPARE(video.itemId, QStringLiteral("v1"));
        // Levels below the entry itself stay unset rather than empty: a chapter has no lesson id,
        // and a course has no chapter id.
        QCOMPARE(entries[1].target.lessonId, std::nullopt);
        QCOMPARE(entries[5].target.chapterId, std::nullopt);
    }

    void searchRanks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // "Bài 1" equals the query and "Bài 10" starts with it. The video's own title has neither
        // word; it matches because its subtitle ends in "Bài 1", and so comes last.
        QTest::newRow("exact, prefix, then through the subtitle")
            << "bai 1" << QStringList{"lesson:Bài 1", "lesson:Bài 10", "video:Mở đầu"};
        // Both chapters fold to the query itself and lead. The others match through their
        // chapter's name and follow by kind, then by folded title, where "bai 10" sorts before
        // "bai 2" because the order is by character and not by number.
        QTest::newRow("either spelling, any case") << "ĐẠI SỐ" << QStringList{"chapter:dai so", "chapter:Đại số",
                                                                            "lesson:Bài 1", "lesson:Bài 10",
                                                                            "lesson:Bài 2", "video:Mở đầu"};
        QTest::newRow("teacher through the subtitle") << "tran an" << QStringList{"course:Toán"};
        // Chapters and lessons carry the course's name in their subtitles but not its description,
        // so only the course is found.
        QTest::newRow("course description, not its chapters") << "luyen thi" << QStringList{"course:Toán"};
        // The words need not be adjacent: "mo" comes from the video's title and "bai" from the
        // lesson named in its subtitle.
        QTest::newRow("words apart") << "mo bai" << QStringList{"video:Mở đầu"};
        QTest::newRow("punctuation only") << " ?! " << QStringList{};
        QTest::newRow("nothing") << "vat ly" << QStringList{};
    }
    void searchRanks()
    {
        const QList<CourseItem> courses{course("K", "Toán", "Trần An", "Luyện thi")};
        // Bài 10 stands before Bài 1 in the data, so results left in entry order would fail the
        // first row.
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
        // The videos are listed as b, a and then the plain title, so neither tie rule can pass by
        // keeping the input order. The five exact titles come first, by kind; the two longer ones
        // only start with the query and follow by title.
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
        // %2 occurs twice and one arg() fills both, so id and title carry the same number.
        for (int i = 0; i < 150; ++i)
            lessons += QStringLiteral(R"(%1{"IDLesson": "l%2", "Title": "Bài 149 phần %2"})").arg(i ? "," : "").arg(i);
        const QList<CourseItem> courses{course("K", "Toán")};
        QHash<QString, QList<Chapter>> contents;
        contents.insert("K", CourseRepository::decodeCourseContent(
                                 QStringLiteral(R"([{"IDChapter": "c", "Name": "Bài 149", "lstLesson": [%1]}])").arg(lessons)));
        const QList<CourseFindEntry> results = search(buildEntries(courses, contents), "bai 149");
        // 151 entries match, the chapter and its 150 lessons. The limit keeps the chapter and 99
        // lessons, so the best have to be chosen by rank and not by position.
        QCOMPARE(results.size(), 100);
        QCOMPARE(results[0].kind, CourseFindKind::chapter);
        // The rest in code-unit order of their folded titles: "... phan 0", "... phan 1", "... phan 10", ...
        QCOMPARE(results[1].title, QStringLiteral("Bài 149 phần 0"));
        QCOMPARE(results[2].title, QStringLiteral("Bài 149 phần 1"));
        QCOMPARE(results[3].title, QStringLiteral("Bài 149 phần 10"));
        // Starts at 2 so that only lessons are compared with each other; the chapter at 0 leads by
        // score.
        for (int i = 2; i < results.size(); ++i)
            QVERIFY(results[i - 1].foldedTitle() <= results[i].foldedTitle());
    }

    void feedFromDashboard_data()
    {
        // The index refers to the list in feedFromDashboard(), so a state added or moved there
        // changes the numbers here.
        QTest::addColumn<int>("state"); // index into the states below
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loading");
        QTest::newRow("initial") << 0 << 0 << "" << true;
        QTest::newRow("loading") << 1 << 0 << "" << true;
        // Two courses, one chapter and one lesson. What has arrived is searchable already, while
        // the flag stays on until the rest is loaded.
        QTest::newRow("loaded, content loading") << 2 << 2 + 1 + 1 << "" << true;
        // Without any contents the two courses can still be found; the message tells the user what
        // is missing.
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
        // Starts with an old entry and an old message, so a state that should clear them is seen
        // to do so. On an empty controller the initial and loading rows would pass even if feed()
        // did nothing to them.
        controller.setEntries(buildEntries({course("X", "Cũ")}, {}), QStringLiteral("cũ"), false);
        // Created after the old entries are set, so it counts the signal of the feed alone: one,
        // although entries, message and flag may all change.
        QSignalSpy changed(&controller, &CourseFindController::changed);
        controller.feed(states[state]);
        QCOMPARE(changed.count(), 1);
        // QTEST reads the column as the type of its first argument, so the size has to be cast to
        // the int that the table declares.
        QTEST(int(controller.entries().size()), "entries");
        // An empty text in the table means no message at all, which the controller reports as an
        // unset optional and not as an empty string.
        QCOMPARE(controller.message(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        QTEST(controller.loading(), "loading");
        QTEST(controller.results()->loading(), "loading");
    }

    void feedFromCoursePage_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loading");
        // The course is known before its content is, so it is an entry in every state, and a
        // failed load still leaves it to be found.
        QTest::newRow("initial") << 0 << QStringList{"course_find_result_course_A"} << "" << true;
        QTest::newRow("loading") << 1 << QStringList{"course_find_result_course_A"} << "" << true;
        QTest::newRow("loaded") << 2 << QStringList{"course_find_result_course_A", "course_find_result_chapter_c"}
                                << "" << false;
        QTest::newRow("error") << 3 << QStringList{"course_find_result_course_A"} << "Hết thời gian" << false;
    }
    void feedFromCoursePage()
    {
        // The order must match the state numbers in the table above.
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
        QTEST(controller.results()->loading(), "loading");
    }

    // The query lives with the controller; every edit and every new entries list recomputes the results.
    void controllerRecomputesOnEveryChange()
    {
        // Three of the calls below change something: two queries and one entries list. Each is
        // expected to notify once.
        CourseFindController controller;
        CourseFindResultListModel *results = controller.results();
        QSignalSpy changed(&controller, &CourseFindController::changed);
        controller.setQuery(QStringLiteral("  ?? "));
        // Emptiness is judged after folding: blanks and question marks hold nothing to search for,
        // though the typed text is not empty.
        QVERIFY(controller.queryIsEmpty());
        controller.setQuery(QStringLiteral("van"));
        QVERIFY(!controller.queryIsEmpty());
        // There are no entries yet. The query is kept, so the list set next is searched without
        // typing again.
        QCOMPARE(results->count(), 0);
        controller.setEntries(buildEntries({course("A", "Ngữ văn 12"), course("B", "Toán")}, {}));
        QCOMPARE(results->count(), 1);
        QCOMPARE(results->data(results->index(0), CourseFindResultListModel::KeyRole).toString(),
                 QStringLiteral("course_find_result_course_A"));
        // A choice is asked for by result row and returns the whole course record with the target,
        // which is what a page needs in order to open it.
        const CourseFindChoice choice = controller.choice(0);
        QVERIFY(choice.valid);
        QCOMPARE(choice.course.name, QStringLiteral("Ngữ văn 12"));
        QCOMPARE(choice.target.kind, CourseFindKind::course);
        // A row past the end gives an invalid choice, so callers have to test valid before they
        // use the rest.
        QVERIFY(!controller.choice(1).valid);
        // The same text again changes nothing and sends no signal, so the count stays at 3.
        controller.setQuery(QStringLiteral("van"));
        QCOMPARE(changed.count(), 3);
    }

    // Steps of a query typed, deleted, pasted, with the entries replaced between keystrokes
    // ("@more": a larger catalogue, "@less": a smaller one, "@same": the same records built again).
    void keystrokesGiveTheSameResultsAsAFreshSearch_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("typing word by word") << QStringList{"b", "ba", "bai", "bai ", "bai 1", "bai 12", "bai 12 d"};
        // Each step asks for less than the one before, so matches return that the longer query had
        // ruled out. The last step is empty and must match nothing.
        QTest::newRow("deleting characters") << QStringList{"bai 12 d", "bai 12", "bai 1", "bai", "b", ""};
        QTest::newRow("a word added in front") << QStringList{"so", "dai so", "chuong dai so"};
        // "dai" contains "ai" but does not start with it, so a word can become narrower at its
        // front as well as at its end.
        QTest::newRow("a word grown at its start") << QStringList{"ai", "dai", "dai so"};
        QTest::newRow("a word replaced") << QStringList{"bai 1", "bai 2", "bai 21", "video 21"};
        QTest::newRow("pasted over") << QStringList{"v", "Bài 1: Giới thiệu", "BÀI 1 GIỚI THIỆU bài 1", "de thi"};
        // Words repeat or lie inside one another, as "a" and "ai" do in "bai". None of this may
        // change which entries hold every word.
        QTest::newRow("repeated and nested words") << QStringList{"a", "a a", "ai a", "bai ai a bai", "ba bai b"};
        // "ĐỀ" and "đề:" both fold to "de", so the query stays the same although the text differs.
        // The final "?" folds to nothing.
        QTest::newRow("punctuation and case") << QStringList{"Đ", "ĐỀ", "đề:", "  đề thi!!", "?"};
        // The last two queries are equal with a larger catalogue between them: the second must
        // search the new entries and not repeat the earlier answer.
        QTest::newRow("entries replaced between keystrokes")
            << QStringList{"ba", "@more", "bai", "@less", "bai 1", "@same", "bai 17", "@more", "bai 17"};
        QString words;
        // Makes 80 different words, "bai0" to "bai79". The catalogue always has a blank between
        // "bài" and a number, so none of them occurs, and the "bai 1" typed afterwards has to
        // recover from an empty result.
        for (int i = 0; i < 80; ++i)
            words += QStringLiteral("bai%1 ").arg(i);
        QTest::newRow("many words") << QStringList{"bai", words, words + "video", "bai 1"};
    }
    void keystrokesGiveTheSameResultsAsAFreshSearch()
    {
        QFETCH(QStringList, steps);
        const QList<CourseItem> courses = catalogueCourses(3);
        // Three courses of five chapters: 3 * (1 + 5 * 17) = 258 entries. The larger catalogue has
        // 4 * (1 + 6 * 17) = 412 and the smaller one 1 + 2 * 17 = 35.
        QList<CourseFindEntry> entries = buildEntries(courses, catalogueContents(courses, 5));
        // One object goes through all the steps, so whatever it keeps from earlier queries is put
        // to the test. The fresh one made for each step has nothing to reuse and serves as the
        // reference.
        CourseFindSearch typing;
        quint64 version = 1;
        for (const QString &step : steps) {
            if (step.startsWith(u'@')) {
                // The version goes up with every replacement, even for "@same", where the new
                // records are equal. It must change along with the list, since it is passed to
                // run() with the entries to mark which list they are.
                ++version;
                entries = step == "@more" ? buildEntries(catalogueCourses(4), catalogueContents(catalogueCourses(4), 6))
                    : step == "@less"     ? buildEntries(courses.mid(0, 1), catalogueContents(courses.mid(0, 1), 2))
                                          : buildEntries(courses, catalogueContents(courses, 5));
                continue;
            }
            // run() takes a query that is already folded, unlike search(), which is given the text
            // as typed.
            const QByteArray folded = foldForSearchAscii(step);
            const QList<int> result = typing.run(entries, folded, version);
            CourseFindSearch fresh;
            QCOMPARE(result, fresh.run(entries, folded, version));
            // Every match holds every word of the query, and no entry that does is missing.
            const QList<QByteArray> words = folded.split(' ');
            // Ascending entry positions, without ranking and without the limit of a hundred, which
            // is the form matches() is compared in.
            std::vector<int> expected;
            // Splitting an empty query gives one empty word, which every text contains. Without
            // this condition all entries would be expected where none should match.
            for (int i = 0; i < entries.size() && !folded.isEmpty(); ++i) {
                // A word may lie anywhere in the text, even inside another word: "ai" is found in
                // "bai".
                if (std::all_of(words.begin(), words.end(),
                                [&](const QByteArray &w) { return entries[i].searchText().contains(w); }))
                    expected.push_back(i);
            }
            QCOMPARE(typing.matches(), expected);
        }
    }

    // The dialog's rows follow every keystroke and every new entries list through row changes,
    // insertions and removals (checked by the model tester), never through a reset.
    void resultRowsFollowEveryChange_data() { keystrokesGiveTheSameResultsAsAFreshSearch_data(); }
    // Uses the same steps as the test above, but through the controller, where each step has to
    // turn the rows on display into the new ones.
    void resultRowsFollowEveryChange()
    {
        QFETCH(QStringList, steps);
        const QList<CourseItem> courses = catalogueCourses(3);
        CourseFindController controller;
        CourseFindResultListModel *results = controller.results();
        // Attached before the first entries arrive, so it watches every row change and reports a
        // wrong one as a test failure.
        QAbstractItemModelTester tester(results, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(results, &QAbstractItemModel::modelReset);
        // The query is still empty here, so there are entries but no rows until the first step is
        // typed.
        controller.setEntries(buildEntries(courses, catalogueContents(courses, 5)));
        for (const QString &step : steps) {
            if (step == "@more")
                controller.setEntries(buildEntries(catalogueCourses(4), catalogueContents(catalogueCourses(4), 6)));
            else if (step == "@less")
                controller.setEntries(buildEntries(courses.mid(0, 1), catalogueContents(courses.mid(0, 1), 2)));
            else if (step == "@same")
                controller.setEntries(buildEntries(courses, catalogueContents(courses, 5)));
            else
                controller.setQuery(step);
            QStringList shownKeys;
            for (int row = 0; row < results->rowCount(); ++row)
                shownKeys << results->data(results->index(row), CourseFindResultListModel::KeyRole).toString();
            // The rows are read back through the model, as a view does it, and must equal a direct
            // search in content and order. Rows moved wrongly would show here even if their number
            // were right.
            QCOMPARE(shownKeys, resultKeys(search(controller.entries(), controller.query())));
            QCOMPARE(results->count(), shownKeys.size());
        }
        QCOMPARE(resets.count(), 0);
    }

    // The pages feed on every state and when the dialog opens: the entries are built again only
    // when the records changed, and a feed that changes nothing notifies nothing.
    void feedingBuildsOnlyWhenTheRecordsChange()
    {
        const QList<CourseItem> courses = catalogueCourses(2);
        const auto contents = catalogueContents(courses, 2);
        CourseFindController controller;
        QSignalSpy changed(&controller, &CourseFindController::changed);
        // Courses without contents: one entry each, so two in all.
        const CourseListLoaded idle{courses, {}, CourseFindIndexStatus::idle, std::nullopt};
        controller.feed(idle);
        // Kept to compare with later: an unchanged version shows that the entries were not built
        // again, which the number of signals alone cannot tell.
        const quint64 built = controller.entriesVersion();
        QCOMPARE(controller.entryCount(), 2);
        controller.feed(idle);
        // The second, equal feed added no signal.
        QCOMPARE(changed.count(), 1);

        // Loading starts: same records, the flag changes.
        controller.feed(CourseListLoaded{courses, {}, CourseFindIndexStatus::loading, std::nullopt});
        QCOMPARE(changed.count(), 2);
        QVERIFY(controller.loading());
        // The flag caused a signal, but the entries stayed as they were.
        QCOMPARE(controller.entriesVersion(), built);

        // The contents arrive; then the same records again, decoded anew rather than shared.
        controller.feed(CourseListLoaded{courses, contents, CourseFindIndexStatus::ready, std::nullopt});
        QCOMPARE(changed.count(), 3);
        QVERIFY(!controller.loading());
        QCOMPARE(controller.entries().size(), buildEntries(courses, contents).size());
        const quint64 withContents = controller.entriesVersion();
        // With the contents there are 2 * (1 + 2 * 17) = 70 entries instead of 2, so a new version
        // is due.
        QVERIFY(withContents != built);
        // Equal records in new objects, as a refresh from the service gives them. The comparison
        // has to be by value, since comparing shared data would rebuild here.
        controller.feed(CourseListLoaded{catalogueCourses(2), catalogueContents(courses, 2),
                                         CourseFindIndexStatus::ready, std::nullopt});
        QCOMPARE(changed.count(), 3);
        QCOMPARE(controller.entriesVersion(), withContents);

        // Entries set directly are not taken for fed ones.
        controller.setEntries({});
        // These records equal the last ones fed, but setEntries() has replaced the list in
        // between. If the controller still took them for current, it would stay empty.
        controller.feed(CourseListLoaded{courses, contents, CourseFindIndexStatus::ready, std::nullopt});
        QCOMPARE(controller.entries().size(), buildEntries(courses, contents).size());

        // The course page feeds its course again on every state.
        CourseFindController page;
        QSignalSpy pageChanged(&page, &CourseFindController::changed);
        const CourseContentLoaded loaded{contents.value("K0")};
        // The second call brings the same course and the same chapters, so only the first one
        // notifies.
        page.feed(courses[0], loaded);
        page.feed(courses[0], loaded);
        QCOMPARE(pageChanged.count(), 1);
        page.feed(courses[0], CourseContentError{QStringLiteral("Hết thời gian"), false});
        // The error state carries no chapters, so only the course is left of the entries loaded
        // before.
        QCOMPARE(page.entryCount(), 1);
        QCOMPARE(page.messageText(), QStringLiteral("Hết thời gian"));
    }

    // A refresh that changes only one field of a course or a chapter reaches the entries: their
    // texts, and the course record that a chosen entry opens.
    void feedingFollowsEveryField_data()
    {
        QTest::addColumn<QString>("field");
        // Each name is both the row's label and the key of a branch in the test. A name added here
        // needs its own branch there, or it falls through to the last one, which changes the
        // chapter.
        for (const char *field : {"description", "trainerName", "pause", "avatarUrl", "durationHours", "chapter description"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }

    void feedingFollowsEveryField()
    {
        QFETCH(QString, field);
        const QList<CourseItem> courses = catalogueCourses(2);
        const auto contents = catalogueContents(courses, 2);
        CourseFindController controller;
        controller.feed(CourseListLoaded{courses, contents, CourseFindIndexStatus::ready, std::nullopt});

        QList<CourseItem> refreshed = courses;
        // Copies share their data until one is written to, so the edits below leave the records
        // fed first untouched.
        auto refreshedContents = contents;
        // A reference into the copied list: it stays valid because nothing resizes or copies that
        // list until the edits are done.
        CourseItem &first = refreshed[0];
        if (field == "description")
            first.description = QStringLiteral("Ôn thi học kỳ");
        else if (field == "trainerName")
            first.trainerName = QStringLiteral("Lê Bình");
        else if (field == "pause")
            first.pause = 1;
        else if (field == "avatarUrl")
            first.avatarUrl = QStringLiteral("https://zxrstudy.example/anh/k0.png");
        else if (field == "durationHours")
            first.durationHours = 12;
        else
            refreshedContents[first.id][0].description = QStringLiteral("Phương trình bậc hai");
        controller.feed(CourseListLoaded{refreshed, refreshedContents, CourseFindIndexStatus::ready, std::nullopt});

        // Built directly from the edited records, so it shows what the controller should hold if
        // it noticed the change. One missed field would leave an old entry in place.
        const QList<CourseFindEntry> expected = buildEntries(refreshed, refreshedContents);
        // Checked first, because the loop uses the same index in both lists.
        QCOMPARE(controller.entries().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const CourseFindEntry &got = controller.entries()[i];
            QCOMPARE(got.subtitle, expected[i].subtitle);
            QCOMPARE(got.searchText().toByteArray(), expected[i].searchText().toByteArray());
            // Compares the record itself, so a field that appears in none of the texts is followed
            // too. This is the record a chosen entry hands to the page.
            QCOMPARE(got.course->toVariantMap(), expected[i].course->toVariantMap());
        }
    }

    // Long, odd and foreign input is searched without trouble (the timing is the find bench's).
    void oddQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("expected");
        // One very long word, which no entry contains.
        QTest::newRow("10 000 letters") << QString(10000, u'a') << 0;
        // The same word over and over asks for no more than the word once, so the entry still
        // matches.
        QTest::newRow("10 000 words") << QStringLiteral("a ").repeated(5000) << 1;
        // This row and the next two fold to nothing, and an empty query finds nothing.
        QTest::newRow("emoji") << QStringLiteral("\U0001F600\U0001F4DA") << 0;
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0323") << 0;
        QTest::newRow("other script") << QStringLiteral("数学") << 0;
        // The line break separates like a blank, so the query becomes "ngu van".
        QTest::newRow("pasted newline") << QStringLiteral("ngu\nvan") << 1;
        // Half of a surrogate pair is no valid character. It counts as a separator, and "van" is
        // left to search for.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("van") << 1;
    }
    void oddQueries()
    {
        QFETCH(QString, query);
        // The single entry's title folds to "ngu van a", so the expected number is 1 or 0.
        QTEST(int(search(buildEntries({course("A", "Ngữ văn a")}, {}), query).size()), "expected");
    }
};

// Runs with a core application and no GUI, which is enough since the list model is read without a
// view.
QTEST_GUILESS_MAIN(TstCourseFind)
#include "tst_course_find.moc"
