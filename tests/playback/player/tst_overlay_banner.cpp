/*
 * Checks how parseOverlayBanners() turns a player page's HTML into a list of timed banners. Most
 * tests write the banners as JSON and let page() escape them into the attribute, so a parse has to
 * find the attribute, undo the escaping and read the JSON. Rows about the markup itself pass their
 * HTML directly. Together the tests fix which odd values are repaired or replaced by defaults, and
 * which cost a banner its place in the list.
 */
#include "playback/stream/overlay_banner.h"

#include <QTest>

namespace {
// The page carries the JSON HTML-escaped inside a double-quoted attribute.
QString page(QString json)
{
    // The ampersand goes first. Done later, it would escape the other replacements again and turn
    // &quot; into &amp;quot;.
    json.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;").replace(">", "&gt;");
    // The first raw string ends with the attribute's opening quote, and the last one begins with
    // its closing quote.
    return R"(<div id="player" data-zxr-overlays=")" + json + R"("></div>)";
}
// Keeps the parser's order, so a comparison checks sorting as well as which banners survived.
QStringList ids(const QList<OverlayBanner> &banners)
{
    QStringList out;
    for (const auto &b : banners)
        out << b.id;
    return out;
}
// Kept out of the test class: moc misreads "//" inside a multi-line raw string.
const QString kMixedBanners = R"([
    {"id":7,"startSeconds":"10","endSeconds":20,"style":" GLASS ","url":"https:\/\/x.example\/a?b=1&c=2"},
    {"id":"p","startSeconds":-3,"endSeconds":" 4.5 ","style":"pin","position":"MIDDLE-RIGHT"},
    {"id":"q","startSeconds":1,"endSeconds":2,"style":"neon","position":"left"},
    {"startSeconds":0,"endSeconds":1,"style":"pin","position":"nowhere"}
])";
} // namespace

class TestOverlayBanner : public QObject
{
    Q_OBJECT

private slots:
    void oneEscapedBannerTakesPillDefaults()
    {
        const auto banners =
            parseOverlayBanners(page(R"([{"id":"a","startSeconds":5,"endSeconds":9,"label":"Tài liệu bài 1"}])"));
        QCOMPARE(banners.size(), 1);
        const OverlayBanner &b = banners.first();
        QCOMPARE(b.id, "a");
        QCOMPARE(b.startSeconds, 5.0);
        QCOMPARE(b.endSeconds, 9.0);
        QCOMPARE(b.label, "Tài liệu bài 1");
        QCOMPARE(b.url, "");
        QCOMPARE(b.style, "pill");
        QCOMPARE(b.position, "top-center");
    }

    void fieldsAreReadTolerantly()
    {
        const auto banners = parseOverlayBanners(page(kMixedBanners));
        // The starts -3, 0, 1 and 10 give this order. The numeric id 7 is read as text, and the
        // banner without an id stays, with an empty one.
        QCOMPARE(ids(banners), (QStringList{"p", "", "q", "7"})); // sorted by start
        QCOMPARE(banners[3].style, "glass");
        // No position was given, so the style supplies it: glass goes to bottom-right, while pill
        // goes to top-center.
        QCOMPARE(banners[3].position, "bottom-right");
        QCOMPARE(banners[3].startSeconds, 10.0);
        // JSON turns \/ into a plain slash, and the ampersand that page() escaped comes back as a
        // single character.
        QCOMPARE(banners[3].url, "https://x.example/a?b=1&c=2");
        QCOMPARE(banners[0].startSeconds, -3.0);
        QCOMPARE(banners[0].endSeconds, 4.5);
        QCOMPARE(banners[0].position, "middle-right");
        // "nowhere" is not a known position, so it counts as none given.
        QCOMPARE(banners[1].position, "bottom-left"); // pin default
        // The unknown style "neon" becomes pill. Its position "left" is unknown too, so the pill's
        // default applies below.
        QCOMPARE(banners[2].style, "pill");
        QCOMPARE(banners[2].position, "top-center");
    }

    void markupInLabelsStaysText()
    {
        const auto banners = parseOverlayBanners(
            page(R"([{"id":"x","startSeconds":0,"endSeconds":3,"label":"<b>Đậm</b> &amp; <img src=x onerror=alert(1)>"}])"));
        QCOMPARE(banners.size(), 1);
        // The label's own &amp; leaves page() as &amp;amp; and must be unescaped just once; a
        // second pass would leave a bare ampersand.
        QCOMPARE(banners.first().label, "<b>Đậm</b> &amp; <img src=x onerror=alert(1)>");
    }

    void hostileInputGivesFewerBanners_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("expected");
        // A valid banner to set among broken ones: where it survives, a bad element costs the list
        // nothing but itself.
        const QString good = R"({"id":"ok","startSeconds":1,"endSeconds":2})";
        QTest::newRow("no attribute") << "<div></div>" << QStringList();
        QTest::newRow("empty attribute") << R"(<div data-zxr-overlays=""></div>)" << QStringList();
        QTest::newRow("blank attribute") << R"(<div data-zxr-overlays="  "></div>)" << QStringList();
        QTest::newRow("not json") << page("[{oops") << QStringList();
        QTest::newRow("object not array") << page(good) << QStringList();
        QTest::newRow("number") << page("42") << QStringList();
        // The attribute ends at the first inner quote, which leaves [{ and no readable JSON.
        QTest::newRow("unescaped quotes cut the attribute")
            << R"(<div data-zxr-overlays="[{"id":"a"}]"></div>)" << QStringList();
        QTest::newRow("elements of the wrong type")
            << page("[1, \"s\", null, [], " + good + "]") << QStringList{"ok"};
        QTest::newRow("missing times") << page(R"([{"id":"a","endSeconds":2},{"id":"b","startSeconds":1}, )" + good + "]")
                                       << QStringList{"ok"};
        // The end must be later than the start; a banner of no length is dropped.
        QTest::newRow("equal times") << page(R"([{"id":"a","startSeconds":20,"endSeconds":20}])") << QStringList();
        QTest::newRow("reversed times") << page(R"([{"id":"a","startSeconds":9,"endSeconds":-1}])") << QStringList();
        // Numbers in strings are accepted elsewhere, but "soon" is not a number and "inf" is not
        // finite. Banner d falls on its end time alone, as its start of "1" is readable.
        QTest::newRow("times of the wrong type")
            << page(R"([{"id":"a","startSeconds":true,"endSeconds":2},{"id":"b","startSeconds":{},"endSeconds":2},)"
                    R"({"id":"c","startSeconds":"soon","endSeconds":2},{"id":"d","startSeconds":"1","endSeconds":"inf"}])")
            << QStringList();
        // The first attribute holds an empty list, and the valid banner in the second is not read.
        QTest::newRow("only the first attribute counts")
            << page("[]") + page("[" + good + "]") << QStringList();
    }
    void hostileInputGivesFewerBanners()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(parseOverlayBanners(html)), expected);
    }

    void stringFormsOfOddValues()
    {
        // Text fields take other JSON types by their text form: null becomes empty, 12.5 its
        // digits and an object compact JSON. A list names no known style, so pill applies.
        const auto banners = parseOverlayBanners(
            page(R"([{"id":null,"startSeconds":0,"endSeconds":1,"label":12.5,"url":{"a":1},"style":["glass"]}])"));
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners[0].id, "");
        QCOMPARE(banners[0].label, "12.5");
        QCOMPARE(banners[0].url, R"({"a":1})");
        QCOMPARE(banners[0].style, "pill");
    }
};

QTEST_GUILESS_MAIN(TestOverlayBanner)
#include "tst_overlay_banner.moc"
