/*
 * Checks how JSON answers turn into course, chapter, lesson and document records, and how the page
 * models and route records pass these on. The first tests feed short JSON texts to the decoders
 * and compare single fields or derived texts. Later ones put decoded records into list models or a
 * content controller and read them back row by row through the model roles, as a view would.
 * Table-driven tests come in pairs: a slot ending in _data lists the cases and the slot of the
 * same name runs once per row. Each test builds its own records, models and controllers, so none
 * relies on another having run before it.
 */
#include "courses/catalogue/chapter.h"
#include "courses/course_pages/course_content_controller.h"
#include "courses/course_pages/course_contents_list_model.h"
#include "courses/course_pages/course_route_args.h"
#include "courses/course_pages/lesson_item_list_model.h"
#include "courses/find/course_find_target.h"
#include "courses/catalogue/course_item.h"
#include "courses/catalogue/course_repository.h"
#include "courses/catalogue/course_service.h"

#include "backend/json_decode.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Text that does not parse gives a null document, whose object() is empty. A typing slip in a
// test's JSON therefore acts like {} and shows up as missing fields, not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The default root serves tests that do not look at the cover address; coverAddress() calls
// CourseItem::fromJson itself because it varies the root from row to row.
CourseItem course(const char *json, const QString &root = QStringLiteral("https://web.example"))
{
    return CourseItem::fromJson(object(json), root);
}

// Chapters with missing lists, non-object elements and aliased keys.
const char kContentAnswer[] = R"([
            {"IDChapter": 1, "IDCourses": "7", "Name": "Chương mở đầu", "Duration": "1h"},
            "noise",
            {"IDChapter": "2", "Name": "Hai", "lstLesson": [
                {"IDLesson": 10, "IDChapter": 2, "Title": "Bài 1", "Resources": {"ID": 1},
                 "lstPart": [{"Part": null, "IDVideo": 55, "PartName": null, "VideoName": "V", "View": "2"}, 3]},
                {"IDLesson": 11, "Resources": [{"id": 4, "name": "PDF", "link": "https:\/\/x\/y.pdf"}]}
            ]}
        ])";

} // namespace

// QtTest finds the private slots through the meta-object and calls them by name. The names given
// to addColumn must match those used in QFETCH and QTEST, and so must the types, or the row fails
// at run time and not at compile time.
class TstCourseRecords : public QObject
{
    Q_OBJECT

private slots:
    // Ids and names are kept as text whatever JSON type they arrive in: the number 7 and the text
    // "7" both give "7", 2.5 gives "2.5" and true gives "true". A missing key gives empty text.
    void textFields_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("number id") << R"({"IDCourses": 7, "Name": "A"})" << "7" << "A";
        QTest::newRow("text id") << R"({"IDCourses": "7"})" << "7" << "";
        // A null value counts as absent, so reading moves on to the next key: IDCourses is null,
        // and id supplies 9.
        QTest::newRow("null falls to alias") << R"({"IDCourses": null, "id": 9, "name": "b"})" << "9" << "b";
        // Empty text, unlike null, counts as present. "Name": "" therefore wins over "name": "x"
        // and the name stays empty.
        QTest::newRow("first key wins") << R"({"IDCourses": "1", "id": "2", "Name": "", "name": "x"})" << "1" << "";
        // Blanks at the ends are kept in ids as well as names, so " 3 " and "3" remain different
        // ids.
        QTest::newRow("not trimmed") << R"({"id": " 3 ", "Name": "  Tiếng Việt "})" << " 3 " << "  Tiếng Việt ";
        QTest::newRow("fraction") << R"({"id": 2.5})" << "2.5" << "";
        QTest::newRow("flag") << R"({"id": true})" << "true" << "";
        QTest::newRow("missing") << R"({})" << "" << "";
    }
    void textFields()
    {
        QFETCH(QString, json);
        // The bytes made by toUtf8() live until the end of the full statement, which is long
        // enough for course() to parse them. Storing the constData() pointer in a variable first
        // would leave it dangling.
        const CourseItem c = course(json.toUtf8().constData());
        QTEST(c.id, "id");
        QTEST(c.name, "name");
    }

    // Number fields accept JSON numbers and text holding a whole number, with outer blanks, a sign
    // or a 0x prefix allowed. Flags, lists, objects and text that is not a whole number give 0 and
    // raise no error.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("viewsLeft");
        QTest::newRow("number") << R"({"Views": 12})" << 12;
        QTest::newRow("text with blank") << R"({"Views": "12 "})" << 12;
        QTest::newRow("signed text") << R"({"Views": " -4"})" << -4;
        QTest::newRow("plus sign") << R"({"Views": "+4"})" << 4;
        QTest::newRow("hex text") << R"({"Views": "0x1F"})" << 31;
        QTest::newRow("negative hex") << R"({"Views": "-0x10"})" << -16;
        // Text and number differ here: the text "33.9" is not a whole number and gives 0, while
        // the number 33.9 two lines of thought away in JSON loses its fraction and gives 33.
        QTest::newRow("decimal text") << R"({"Views": "33.9"})" << 0;
        QTest::newRow("fraction truncated") << R"({"Views": 33.9})" << 33;
        // The fraction is cut towards zero, so -2.7 becomes -2; rounding down would give -3.
        QTest::newRow("negative fraction") << R"({"Views": -2.7})" << -2;
        QTest::newRow("exponent text") << R"({"Views": "1e3"})" << 0;
        QTest::newRow("bare 0x") << R"({"Views": "0x"})" << 0;
        QTest::newRow("inner blank") << R"({"Views": "1 2"})" << 0;
        QTest::newRow("flag") << R"({"Views": true})" << 0;
        QTest::newRow("list") << R"({"Views": [3]})" << 0;
        QTest::newRow("object") << R"({"Views": {"v": 3}})" << 0;
        QTest::newRow("null falls to alias") << R"({"Views": null, "views": "5"})" << 5;
        QTest::newRow("lower-case alias") << R"({"views": 6})" << 6;
        // Values outside the int range stop at its nearest end instead of wrapping: 1e30 and
        // 5000000000 give 2147483647, and the text "-5000000000" gives -2147483648.
        QTest::newRow("huge saturates") << R"({"Views": 1e30})" << std::numeric_limits<int>::max();
        QTest::newRow("integer beyond 32 bits saturates") << R"({"Views": 5000000000})" << std::numeric_limits<int>::max();
        QTest::newRow("text beyond 32 bits saturates") << R"({"Views": "-5000000000"})" << std::numeric_limits<int>::min();
        QTest::newRow("missing") << R"({})" << 0;
    }
    void wholeNumbers()
    {
        QFETCH(QString, json);
        QTEST(course(json.toUtf8().constData()).viewsLeft, "viewsLeft");
    }

    // The ratio follows the same number and text rules as the view counts: 33.9 as a number gives
    // 33, as text 0.
    void ratioRules()
    {
        QCOMPARE(course(R"({"Ratio": 33.9})").ratio, 33);
        QCOMPARE(course(R"({"Ratio": "33.9"})").ratio, 0);
        // View and Views differ by one letter but are separate fields: View is the number granted,
        // Views the number left. With both present the grant must be 10, not 4.
        QCOMPARE(course(R"({"View": "10", "Views": 4})").viewsGranted, 10);
        QCOMPARE(course(R"({"view": 3})").viewsGranted, 3);
    }

    // Used views are granted minus left, but not below 0. The percentage is used over granted,
    // rounded to a whole number and kept within 0 to 100.
    void derivedQuota_data()
    {
        QTest::addColumn<int>("granted");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("hasQuota");
        QTest::newRow("10/4") << 10 << 4 << 6 << 60 << true;
        // 2 of 3 used is 66.67 percent, which rounds to 67; the 3/2 row has 1 of 3, 33.33 percent,
        // and rounds to 33.
        QTest::newRow("3/1 rounds up") << 3 << 1 << 2 << 67 << true;
        QTest::newRow("8/1 half away from zero") << 8 << 1 << 7 << 88 << true;
        // 199 of 200 is 99.5 percent and rounds to 100, so a course can read 100 percent while one
        // view is still left.
        QTest::newRow("200/1 half to 100") << 200 << 1 << 199 << 100 << true;
        QTest::newRow("3/2 rounds down") << 3 << 2 << 1 << 33 << true;
        // With nothing granted the percentage must be 0 and not come from a division by zero. The
        // 5 views left are still enough for a quota to be shown, unlike the 0/0 row.
        QTest::newRow("0/5 still shown") << 0 << 5 << 0 << 0 << true;
        QTest::newRow("0/0 no quota") << 0 << 0 << 0 << 0 << false;
        // 4 minus 10 would be -6 used; the count stops at 0 and the percentage follows it.
        QTest::newRow("more left than granted") << 4 << 10 << 0 << 0 << true;
        QTest::newRow("negative grant") << -3 << 0 << 0 << 0 << false;
        // 5 minus -5 makes 10 used, twice the grant. The used count is left at 10 while the
        // percentage stops at 100.
        QTest::newRow("negative left") << 5 << -5 << 10 << 100 << true;
    }
    void derivedQuota()
    {
        QFETCH(int, granted);
        QFETCH(int, left);
        // The two fields are set directly, so these cases test the arithmetic alone and not the
        // reading of JSON.
        CourseItem c;
        c.viewsGranted = granted;
        c.viewsLeft = left;
        QTEST(c.viewsUsed(), "used");
        QTEST(c.usedPercent(), "percent");
        QTEST(c.hasViewQuota(), "hasQuota");
    }

    // Pause is a number of which 1 alone means paused. The text "1" is read as that number, while
    // 2 and the JSON flag true both leave the course unpaused.
    void paused()
    {
        QVERIFY(course(R"({"Pause": "1"})").paused());
        QVERIFY(!course(R"({"Pause": 2})").paused());
        QVERIFY(!course(R"({"Pause": true})").paused());
    }

    // The raw address is trimmed first. One that starts with http or https, in either case, is
    // then returned as written; other text is joined to the root with exactly one slash between
    // them, however many the two sides bring.
    void coverAddress_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative, spaces, root with two slashes")
            << "https://web.example//" << "  img/a.png " << "https://web.example/img/a.png";
        QTest::newRow("rooted path") << "https://web.example/" << "/img/a.png" << "https://web.example/img/a.png";
        QTest::newRow("absolute in capitals") << "https://web.example" << " HTTPS://cdn.example/A.png"
                                              << "HTTPS://cdn.example/A.png";
        QTest::newRow("absolute http") << "https://web.example" << "http://cdn.example/a.png"
                                       << "http://cdn.example/a.png";
        // An address of blanks alone must give empty text and not the bare root, so that a course
        // without a cover does not get an address that looks like one.
        QTest::newRow("blank stays empty") << "https://web.example" << "   " << "";
        // Schemes other than http and https get no special treatment: the whole text, scheme
        // included, is appended to the root as if it were a path.
        QTest::newRow("other scheme is a path") << "https://web.example" << "ftp://x/a.png"
                                                << "https://web.example/ftp://x/a.png";
    }
    void coverAddress()
    {
        QFETCH(QString, root);
        QFETCH(QString, raw);
        QJsonObject o{{QStringLiteral("LinkAvatar"), raw}};
        QTEST(CourseItem::fromJson(o, root).avatarUrl, "expected");
    }

    // Every field counts: the pages and the find index show and pass on all of them.
    void courseEquality_data()
    {
        QTest::addColumn<QString>("field");
        // A name added to this list also needs its own branch in courseEquality(). The final else
        // there takes any name not matched before and changes viewsLeft.
        for (const char *field : {"description", "trainerName", "pause", "avatarUrl", "durationHours", "ratio", "viewsLeft"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void courseEquality()
    {
        QFETCH(QString, field);
        const CourseItem a = course(R"({"id": 1, "Name": "A", "Ratio": 5, "Describes": "x", "TrainerName": "T"})");
        // A copy must compare equal first; without this check, an equality that always answered
        // false would pass every row below.
        QCOMPARE(a, CourseItem(a));
        // Each branch sets a value the base record does not have, such as ratio 6 against 5 or
        // pause 1 against the default, so the two records differ in just that one field.
        CourseItem b = a;
        if (field == "description")
            b.description = QStringLiteral("other");
        else if (field == "trainerName")
            b.trainerName = QStringLiteral("other");
        else if (field == "pause")
            b.pause = 1;
        else if (field == "avatarUrl")
            b.avatarUrl = QStringLiteral("https://web.example/other.png");
        else if (field == "durationHours")
            b.durationHours = 9;
        else if (field == "ratio")
            b.ratio = 6;
        else
            b.viewsLeft = 1;
        QVERIFY(!(a == b));
    }

    // The field is read as a whole number and counts as downloaded when that number is 1. So 1.0,
    // " 1 " and "0x1" all count, while 2, "yes" and the flag true do not.
    void documentDownloaded_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("number 1") << R"({"Downloaded": 1})" << true;
        QTest::newRow("number 1.0") << R"({"Downloaded": 1.0})" << true;
        QTest::newRow("text 1") << R"({"Downloaded": "1"})" << true;
        QTest::newRow("text 1 with blanks") << R"({"Downloaded": " 1 "})" << true;
        QTest::newRow("hex text 1") << R"({"Downloaded": "0x1"})" << true;
        QTest::newRow("flag true") << R"({"Downloaded": true})" << false;
        QTest::newRow("number 2") << R"({"Downloaded": 2})" << false;
        QTest::newRow("text yes") << R"({"Downloaded": "yes"})" << false;
        QTest::newRow("alias") << R"({"Downloaded": null, "downloaded": 1})" << true;
        QTest::newRow("missing") << R"({})" << false;
    }
    void documentDownloaded()
    {
        QFETCH(QString, json);
        QTEST(LessonResource::fromJson(object(json.toUtf8().constData())).downloaded, "downloaded");
    }

    // Traces the sample answer through all levels: chapters, lessons, then parts and resources.
    // Elements of the wrong type are dropped without failing the rest, and a missing list reads as
    // empty.
    void contentRecords()
    {
        const QList<Chapter> chapters = CourseRepository::decodeCourseContent(QString::fromUtf8(kContentAnswer));
        // The array has three elements, but the text "noise" is not an object and is skipped,
        // which leaves two chapters.
        QCOMPARE(chapters.size(), 2);
        QVERIFY(chapters[0].lessons.isEmpty());
        QCOMPARE(chapters[0].id, QStringLiteral("1"));
        const Lesson &first = chapters[1].lessons[0];
        QCOMPARE(first.chapterId, QStringLiteral("2"));
        // Resources is a single object here, not an array, and so counts as no resources at all;
        // it is not taken as a list of one.
        QVERIFY(first.resources.isEmpty());
        QCOMPARE(first.parts.size(), 1);
        // Part is null, so the id comes from IDVideo, as the text "55". The name likewise falls
        // back from PartName to VideoName.
        QCOMPARE(first.parts[0].id, QStringLiteral("55"));
        QCOMPARE(first.parts[0].name, QStringLiteral("V"));
        QCOMPARE(first.parts[0].viewState, 2);
        const LessonResource &doc = chapters[1].lessons[1].resources[0];
        QCOMPARE(doc.id, QStringLiteral("4"));
        QCOMPARE(doc.name, QStringLiteral("PDF"));
        // The raw string literal hands the backslashes on to the JSON parser, which turns each
        // escaped slash into a plain one.
        QCOMPARE(doc.link, QStringLiteral("https://x/y.pdf"));
    }

    // The summary joins its pieces with a middle dot and leaves out counts of zero. When both
    // counts are zero, a fixed phrase takes their place, and a duration is still added after it.
    void lessonSummary_data()
    {
        QTest::addColumn<int>("videos");
        QTest::addColumn<int>("documents");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("summary");
        QTest::newRow("two videos") << 2 << 0 << "" << "2 video";
        QTest::newRow("one document") << 0 << 1 << "" << "1 tài liệu";
        QTest::newRow("both and duration") << 3 << 2 << "12:30" << "3 video · 2 tài liệu · 12:30";
        QTest::newRow("nothing with duration") << 0 << 0 << "5 phút" << "Chưa có nội dung · 5 phút";
        QTest::newRow("nothing") << 0 << 0 << "" << "Chưa có nội dung";
    }
    void lessonSummary()
    {
        QFETCH(int, videos);
        QFETCH(int, documents);
        Lesson lesson;
        // resize() fills the lists with default records, which is enough here because the summary
        // uses their number and not what is in them.
        lesson.parts.resize(videos);
        lesson.resources.resize(documents);
        QFETCH(QString, duration);
        lesson.duration = duration;
        QTEST(lesson.summary(), "summary");
    }

    // The pages take these ready-made lines from the variant map, so the wording and punctuation
    // are compared exactly. The first course has no hours and no trainer; the second has both and
    // is paused.
    void courseTexts()
    {
        // Duration 0 means no hours are known: the companion line drops its hours part and
        // hoursText stays empty. Pause 2 adds no paused note to the count line.
        const QVariantMap plain = course(R"({"Name": "Lập trình", "Duration": 0, "VideoWatched": 3,
            "TotalVideo": 10, "Ratio": 30, "Pause": 2})").toVariantMap();
        QCOMPARE(plain.value("companionLine").toString(), QStringLiteral("Chúng ta sẽ đồng hành cùng nhau."));
        QCOMPARE(plain.value("watchedLine").toString(), QStringLiteral("Đã xem 3/10 video (30%)"));
        QCOMPARE(plain.value("countLine").toString(), QStringLiteral("3/10 video"));
        QCOMPARE(plain.value("hoursText").toString(), QString());
        QCOMPARE(plain.value("teacherLine").toString(), QString());
        QCOMPARE(plain.value("upperName").toString(), QStringLiteral("LẬP TRÌNH"));
        // A ratio of 130 is shown as it is in the text, but the progress value stops at 1.0. The
        // video counts are missing and read as 0/0.
        const QVariantMap rich = course(R"({"Duration": "12", "Ratio": 130, "Pause": 1, "TrainerName": "Cô Lan"})")
                                     .toVariantMap();
        QCOMPARE(rich.value("companionLine").toString(),
                 QStringLiteral("Chúng ta sẽ đồng hành cùng nhau 12+ giờ học."));
        QCOMPARE(rich.value("hoursText").toString(), QStringLiteral("12+ giờ"));
        QCOMPARE(rich.value("countLine").toString(), QStringLiteral("0/0 video · Tạm dừng"));
        QCOMPARE(rich.value("teacherLine").toString(), QStringLiteral("GV: Cô Lan"));
        QCOMPARE(rich.value("ratioProgress").toDouble(), 1.0);
        QCOMPARE(rich.value("ratioText").toString(), QStringLiteral("130%"));
        // The lower end works the same way: progress stops at 0.0 while the text keeps -5%.
        const QVariantMap negative = course(R"({"Ratio": -5})").toVariantMap();
        QCOMPARE(negative.value("ratioProgress").toDouble(), 0.0);
        QCOMPARE(negative.value("ratioText").toString(), QStringLiteral("-5%"));
    }

    // Both decoders must agree on each body. Blank text and valid JSON that is not an array give
    // an empty list, and within an array the objects alone are counted.
    void listDecoding_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank") << " \n\t " << 0;
        QTest::newRow("empty array") << "[]" << 0;
        QTest::newRow("empty object") << "{}" << 0;
        // An error object is valid JSON and decodes to an empty list, so a caller cannot tell it
        // from a course list with no entries by the result alone.
        QTest::newRow("error object") << R"({"error": "not found", "ID": "FAIL"})" << 0;
        QTest::newRow("scalar") << "42" << 0;
        QTest::newRow("text scalar") << R"("x")" << 0;
        QTest::newRow("mixed array") << R"([1, {"IDCourses": 5}, "x", null, [2]])" << 1;
        QTest::newRow("two courses") << R"( [{"id": 1}, {"id": 2}] )" << 2;
    }
    void listDecoding()
    {
        QFETCH(QString, body);
        // QTEST needs the same type as the int column, and size() may return a wider integer,
        // hence the cast.
        QTEST(int(CourseRepository::decodeCourseList(body, {}).size()), "count");
        QTEST(int(CourseRepository::decodeCourseContent(body).size()), "count");
    }

    // Text that is neither blank nor valid JSON must throw JsonFormatError, so a broken answer is
    // not mistaken for an empty list. An array cut off at the end is refused whole; the complete
    // course inside it is not returned.
    void listDecodingRejectsNonJson_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("html") << "<html>502</html>";
        QTest::newRow("cut array") << R"([{"id": 1})";
        QTest::newRow("word") << "Fatal error";
        // 42 alone is a valid document in listDecoding(), but a second value after the first is
        // not: the whole text must be one JSON value.
        QTest::newRow("two values") << "1 2";
    }
    void listDecodingRejectsNonJson()
    {
        QFETCH(QString, body);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, CourseRepository::decodeCourseList(body, {}));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, CourseRepository::decodeCourseContent(body));
    }

    // openableDocumentUrl() gives a value for http and https addresses and none for other schemes,
    // missing schemes or text that does not parse. An empty second column stands for no value.
    void documentSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://docs.example/a.pdf" << "https://docs.example/a.pdf";
        // Blanks at the ends are removed, while the one inside the path is kept and encoded as
        // %20.
        QTest::newRow("http with blanks") << "  http://docs.example/a b.pdf " << "http://docs.example/a%20b.pdf";
        QTest::newRow("scheme in capitals") << "HTTPS://docs.example/a.pdf" << "https://docs.example/a.pdf";
        QTest::newRow("ftp") << "ftp://docs.example/a.pdf" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mailto") << "mailto:a@b.example" << "";
        QTest::newRow("custom scheme") << "zxrstudy://open?x=1" << "";
        QTest::newRow("smb") << "smb://host/share" << "";
        QTest::newRow("bare host") << "docs.example/a.pdf" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("unparsable") << "http://[::1" << "";
    }
    void documentSchemes()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        const auto url = openableDocumentUrl(link);
        QCOMPARE(url.has_value(), !opened.isEmpty());
        // FullyEncoded is needed for the comparison: the default form of toString() would show %20
        // as a blank again.
        if (url)
            QCOMPARE(url->toString(QUrl::FullyEncoded), opened);
    }

    // A target marks the thing it points at and, for a video, also the lesson that holds it. It
    // does not mark the levels above: a lesson target leaves its chapter and the course header
    // unmarked.
    void targetMarks()
    {
        CourseFindTarget lesson{QStringLiteral("7"), CourseFindKind::lesson, QStringLiteral("2"), QStringLiteral("10"),
                                std::nullopt};
        QVERIFY(lesson.marksLesson(QStringLiteral("2"), QStringLiteral("10")));
        // The chapter id has to match too, so lesson 10 under chapter 3 is not marked.
        QVERIFY(!lesson.marksLesson(QStringLiteral("3"), QStringLiteral("10")));
        QVERIFY(!lesson.marksChapter(QStringLiteral("2")));
        QVERIFY(!lesson.marksCourseHeader());
        CourseFindTarget video = lesson;
        video.kind = CourseFindKind::video;
        video.itemId = QStringLiteral("55");
        QVERIFY(video.marksLesson(QStringLiteral("2"), QStringLiteral("10")));
        QVERIFY(video.marksItem(QStringLiteral("55")));
        // A target must survive the trip through a variant map unchanged, and fromVariant() must
        // reject a map whose kind is not a known one, as well as an invalid variant.
        QCOMPARE(CourseFindTarget::fromVariant(video.toVariantMap()), video);
        QCOMPARE(CourseFindTarget::fromVariant(QVariantMap{{"kind", 9}}), std::nullopt);
        QCOMPARE(CourseFindTarget::fromVariant(QVariant()), std::nullopt);
    }

    // The lesson page's rows: videos first, then documents numbered among themselves.
    void lessonRows_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QStringList>("rows"); // "kind:id:title"
        // Kind 0 is a video and 1 a document. Document numbers start again at 1 after the videos,
        // so d1 is "Tài liệu 1" although it sits in the third row. A duration is added in brackets
        // when there is one.
        QTest::newRow("videos and documents")
            << R"({"IDLesson": "l1", "Title": "Một",
                  "lstPart": [{"Part": "v1", "PartName": "Mở đầu", "Duration": "05:00"}, {"Part": "v2", "PartName": "Tiếp"}],
                  "Resources": [{"ID": "d1", "Name": "Bảng"}, {"ID": "d2", "Name": "Đề cương", "Downloaded": 1}]})"
            << QStringList{"0:v1:Video 1: Mở đầu (05:00)", "0:v2:Video 2: Tiếp", "1:d1:Tài liệu 1: Bảng",
                           "1:d2:Tài liệu 2: Đề cương (read)"};
        QTest::newRow("documents only")
            << R"({"IDLesson": "l2", "Title": "Hai", "Resources": [{"ID": "d3", "Name": "Bài đọc"}]})"
            << QStringList{"1:d3:Tài liệu 1: Bài đọc"};
        QTest::newRow("nothing") << R"({"IDLesson": "l3", "Title": "Ba"})" << QStringList{};
    }
    void lessonRows()
    {
        QFETCH(QString, lesson);
        LessonItemListModel model(Lesson::fromJson(QJsonDocument::fromJson(lesson.toUtf8()).object()), nullptr);
        auto role = [&model](int row, int r) { return model.data(model.index(row), r); };
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString id = role(row, LessonItemListModel::ItemIdRole).toString();
            rows << role(row, LessonItemListModel::KindRole).toString() + u':' + id + u':'
                        + role(row, LessonItemListModel::RowTitleRole).toString()
                        + (role(row, LessonItemListModel::DownloadedRole).toBool() ? QStringLiteral(" (read)") : QString());
            // rowOf() must undo the lookup by row; this works as a check because no id occurs
            // twice in these lessons.
            QCOMPARE(model.rowOf(id), row);
            const bool document = role(row, LessonItemListModel::KindRole).toInt() == LessonItemListModel::Document;
            // documentAt() returns a record with an empty id for a video row, which lets a caller
            // ask for any row without checking its kind first.
            QCOMPARE(model.documentAt(row).id, document ? id : QString());
        }
        QTEST(rows, "rows");
        QCOMPARE(model.rowOf(QStringLiteral("none")), -1);
    }

    // The video and the first document share the id d1, so markOpened() must search among the
    // documents alone. Row 0 stays unread and row 1 becomes read.
    void lessonDocumentOpenedMarksItsRowOnly()
    {
        LessonItemListModel model(Lesson::fromJson(QJsonDocument::fromJson(R"({"IDLesson": "l1",
            "lstPart": [{"Part": "d1", "PartName": "A video with the id of a document"}],
            "Resources": [{"ID": "d1", "Name": "Bảng"}, {"ID": "d2", "Name": "Đề cương"}]})").object()), nullptr);
        // The spy has to exist before the first markOpened(), since it records only signals sent
        // after it was connected.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.markOpened(QStringLiteral("d1"));
        model.markOpened(QStringLiteral("d1")); // already read: nothing to tell
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(0), LessonItemListModel::DownloadedRole).toBool(), false);
        QCOMPARE(model.data(model.index(1), LessonItemListModel::DownloadedRole).toBool(), true);
        QCOMPARE(model.data(model.index(2), LessonItemListModel::DownloadedRole).toBool(), false);
    }

    // Open tiles stay open when the course's contents come again (a reload, or the same answer),
    // and a chapter the new contents lack does not open a newcomer.
    void chapterTilesStayOpenAcrossNewContents_data()
    {
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<QString>("expanded"); // rows after the new contents, "1" open
        QTest::newRow("one open") << QStringList{"c2"} << QStringList{} << "010";
        QTest::newRow("opened then closed") << QStringList{"c1", "c2"} << QStringList{"c1"} << "010";
        // c9 is in neither list. Opening it must leave no trace that the newly arrived c3 could
        // pick up, so all three rows stay closed.
        QTest::newRow("gone chapter") << QStringList{"c9"} << QStringList{} << "000";
    }
    void chapterTilesStayOpenAcrossNewContents()
    {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, closed);
        QFETCH(QString, expanded);
        auto chapters = [](const QStringList &ids) {
            QList<Chapter> list;
            for (const QString &id : ids)
                list.append(Chapter{id, QStringLiteral("KH01"), id, {}, {}, {}});
            return list;
        };
        ChapterListModel model;
        model.setChapters(chapters({"c1", "c2"}));
        for (const QString &id : opened)
            model.setExpanded(id, true);
        for (const QString &id : closed)
            model.setExpanded(id, false);
        // The second set keeps c1 and c2 and adds c3, which is why the expected text has three
        // digits. Open state has to follow the chapter id, not be reset with the rows.
        model.setChapters(chapters({"c1", "c2", "c3"}));
        QString shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown += model.data(model.index(row), ChapterListModel::ExpandedRole).toBool() ? u'1' : u'0';
        QCOMPARE(shown, expanded);
    }

    // The lesson page's record comes from the contents the course page loaded.
    void lessonRecordFromLoadedContents_data()
    {
        QTest::addColumn<bool>("withContents");
        QTest::addColumn<QString>("chapterId");
        QTest::addColumn<QString>("lessonId");
        QTest::addColumn<QString>("title"); // empty: no record
        QTest::newRow("found") << true << "c2" << "l2" << "Hàm số";
        // l2 exists, but in c2. The lesson is looked up inside the named chapter and not across
        // the course, so this pair gives no record.
        QTest::newRow("lesson of another chapter") << true << "c1" << "l2" << "";
        QTest::newRow("unknown lesson") << true << "c2" << "l9" << "";
        QTest::newRow("no contents") << false << "c2" << "l2" << "";
    }
    void lessonRecordFromLoadedContents()
    {
        QFETCH(bool, withContents);
        QFETCH(QString, chapterId);
        QFETCH(QString, lessonId);
        QFETCH(QString, title);
        CourseContentController content;
        content.setState(CourseContentLoaded{CourseRepository::decodeCourseContent(QStringLiteral(R"([
            {"IDChapter": "c1", "Name": "Một", "lstLesson": [{"IDLesson": "l1", "Title": "Giới thiệu"}]},
            {"IDChapter": "c2", "Name": "Hai", "lstLesson": [{"IDLesson": "l2", "Title": "Hàm số",
                "lstPart": [{"Part": "v2", "PartName": "Đạo hàm"}]}]}])"))});
        CourseDetailArgs course;
        course.session.idUser = QStringLiteral("101");
        course.course.id = QStringLiteral("KH01");
        // A null controller stands for a course page whose contents were not loaded; the result
        // must then be an invalid variant.
        const QVariant record = CourseRouteArgs::lesson(course, withContents ? &content : nullptr, chapterId, lessonId,
                                                        QStringLiteral("v2"));
        QCOMPARE(record.isValid(), !title.isEmpty());
        // Without a record, value() would return a default LessonArgs and the checks below would
        // compare meaningless fields.
        if (title.isEmpty())
            return;
        const LessonArgs lesson = record.value<LessonArgs>();
        QCOMPARE(lesson.lessonTitle(), title);
        QCOMPARE(lesson.chapter.id, chapterId);
        QCOMPARE(lesson.focusItemId, QStringLiteral("v2"));
        // The record must point to the very controller passed in, not to a copy, so the address is
        // compared. That controller has to outlive any use of the record.
        QCOMPARE(lesson.content.data(), &content);
        // The player is told who watches which video of which course, with the same contents.
        const PlayerArgs player = CourseRouteArgs::player(lesson, QStringLiteral("v2"), QStringLiteral("Đạo hàm"));
        // The extra round brackets keep the commas of the braced initialiser from being read as
        // separate arguments of the QCOMPARE macro.
        QCOMPARE(player, (PlayerArgs{QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("v2"),
                                     QStringLiteral("Đạo hàm"), &content, QString()}));
    }

    // Matching ignores case but not diacritics. Chapters keep their number from the full contents,
    // whereas documents are numbered again among those still shown.
    void panelFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown"); // "chapter number:lesson title:video names|doc titles"
        QTest::newRow("empty shows all") << "" << QStringList{"1:Giới thiệu:Mở đầu|Tài liệu 1: Bảng,Tài liệu 2: Đề cương",
                                                             "2:Hàm số:Đạo hàm,Tích phân|", "3:Ôn tập:Bài tập|"};
        QTest::newRow("without diacritics no match") << "gioi thieu" << QStringList{};
        // A match on the lesson title brings in all its videos, but documents still have to match
        // by their own name, so both are gone here.
        QTest::newRow("diacritics, other case") << "GIỚI THIỆU"
                                                << QStringList{"1:Giới thiệu:Mở đầu|"};
        // The lesson title does not match, so videos are filtered one by one: "Tích phân" stays,
        // "Đạo hàm" goes, and the chapter is still number 2.
        QTest::newRow("video name keeps chapter number") << "tích" << QStringList{"2:Hàm số:Tích phân|"};
        QTest::newRow("skipped chapter keeps numbers") << "bài tập" << QStringList{"3:Ôn tập:Bài tập|"};
        // "Đề cương" is the second document in the full list but the only one left here, so it is
        // shown as number 1. The video does not match and disappears.
        QTest::newRow("document renumbered") << "cương" << QStringList{"1:Giới thiệu:|Tài liệu 1: Đề cương"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void panelFilter()
    {
        const QList<Chapter> chapters = CourseRepository::decodeCourseContent(QStringLiteral(R"([
            {"IDChapter": "c1", "Name": "Một", "lstLesson": [{"IDLesson": "l1", "Title": "Giới thiệu",
                "lstPart": [{"Part": "v1", "PartName": "Mở đầu"}],
                "Resources": [{"ID": "d0", "Name": "Bảng"}, {"ID": "d1", "Name": "Đề cương"}]}]},
            {"IDChapter": "c2", "Name": "Hai", "lstLesson": [{"IDLesson": "l2", "Title": "Hàm số",
                "lstPart": [{"Part": "v2", "PartName": "Đạo hàm"}, {"Part": "v3", "PartName": "Tích phân"}]}]},
            {"IDChapter": "c3", "Name": "Ba", "lstLesson": [{"IDLesson": "l3", "Title": "Ôn tập",
                "lstPart": [{"Part": "v4", "PartName": "Bài tập"}]}]}
        ])"));
        QFETCH(QString, filter);
        CourseContentController controller;
        controller.setState(CourseContentLoaded{chapters});
        CourseContentsListModel model;
        model.setController(&controller);
        // v3 lies in the second chapter, so of the chapter headings only that of c2 may report
        // that it holds the current video.
        model.setCurrentVideoId(QStringLiteral("v3"));
        model.setFilter(filter);
        // Rows read back as "chapter number:lesson title:video names|document titles" per lesson.
        auto role = [&model](int row, int r) { return model.data(model.index(row), r); };
        QStringList shown;
        QString number, lesson;
        QStringList videos, docs;
        // Writes out the lesson collected so far. A null title means no lesson has begun, which is
        // why it is reset to QString() and tested with isNull().
        auto flush = [&] {
            if (!lesson.isNull())
                shown << number + u':' + lesson + u':' + videos.join(u',') + u'|' + docs.join(u',');
            lesson = QString();
            videos.clear();
            docs.clear();
        };
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString title = role(row, CourseContentsListModel::TitleRole).toString();
            switch (role(row, CourseContentsListModel::RowKindRole).toInt()) {
            case CourseContentsListModel::ChapterRow:
                // The flush must come before number changes, or the last lesson of the previous
                // chapter would be written under the new chapter's number.
                flush();
                // Cuts seven characters from the front and one from the end of the number line,
                // which leaves just the chapter number to compare.
                number = role(row, CourseContentsListModel::NumberLineRole).toString().mid(7).chopped(1);
                QCOMPARE(role(row, CourseContentsListModel::HoldsCurrentRole).toBool(),
                         role(row, CourseContentsListModel::ChapterIdRole).toString() == QStringLiteral("c2"));
                break;
            case CourseContentsListModel::LessonRow:
                flush();
                lesson = title;
                break;
            case CourseContentsListModel::VideoRow:
                videos << title;
                // Checked in both directions: the row named by currentRow() is marked, and no
                // other video row is, even when the filter hides v3.
                QCOMPARE(role(row, CourseContentsListModel::CurrentRole).toBool(), row == model.currentRow());
                break;
            default:
                docs << title;
            }
        }
        // No further heading follows the last lesson, so it has to be written out here.
        flush();
        QTEST(shown, "shown");

        // A document opened from the panel reads as read, also once the rows are built again.
        model.markOpened(QStringLiteral("d1"));
        // Clearing the filter brings all documents back in every case. With "zzz" no row was
        // visible when d1 was marked, so the read state must be kept apart from the visible rows.
        model.setFilter(QString());
        for (int row = 0; row < model.rowCount(); ++row) {
            if (role(row, CourseContentsListModel::RowKindRole).toInt() != CourseContentsListModel::DocumentRow)
                continue;
            QCOMPARE(model.isActionable(row), true);
            QCOMPARE(model.documentAt(row).id, role(row, CourseContentsListModel::ItemIdRole).toString());
            QCOMPARE(role(row, CourseContentsListModel::DownloadedRole).toBool(),
                     role(row, CourseContentsListModel::ItemIdRole).toString() == QStringLiteral("d1"));
        }
        // Row 0 is the first chapter's heading now that the filter is empty. It cannot be acted
        // on, and asking it for a document gives an empty record.
        QCOMPARE(model.isActionable(0), false); // a chapter heading
        QCOMPARE(model.documentAt(0).id, QString());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCourseRecords)
#include "tst_course_records.moc"
