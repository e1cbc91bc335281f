// Banners over the video: which are active at a position, where they sit, and how the layer
// keeps leaving banners for their fade.
#include "playback/player/overlay_layer.h"
#include "playback/player/overlay_layout.h"

#include <QtTest>

namespace {

// Tests the banner rules at two levels. The table-driven tests hand plain values to the
// overlay_layout functions and compare the answer: which banners are active, where the picture
// lies, where a banner's corner goes, and which links may open. The other three build an
// OverlayLayer, set its banner list and then its position, and watch visible ids, leaving rows and
// row counts as the position, the mode or a dismissal changes. Each of them uses its own layer, so
// no state passes between tests.
OverlayBanner banner(const QString &id, double start, double end, const QString &position = "top-center")
{
    OverlayBanner b;
    b.id = id;
    b.startSeconds = start;
    b.endSeconds = end;
    b.label = "Tài liệu " + id;
    b.position = position;
    return b;
}

// Keeps the list's order, so the comparisons below check the order of the banners as well as which
// ones are there.
QStringList idsOf(const QList<OverlayBanner> &banners)
{
    QStringList ids;
    for (const auto &b : banners)
        ids << b.id;
    return ids;
}

} // namespace

class TestOverlayLayer : public QObject
{
    Q_OBJECT

private slots:
    // The rows probe the list built in activeBanners(), whose times are in seconds while positions
    // are in milliseconds. A banner covers start <= position < end: "a" runs from 5 to 9 s, so
    // 5000 and 8999 are inside, 4999 and 9000 outside.
    void activeBanners_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QStringList>("dismissed");
        QTest::addColumn<QStringList>("expected");
        // The qint64 casts are needed: QTest checks each value's type against its column, and a
        // plain literal is an int.
        QTest::newRow("before") << qint64(4999) << true << QStringList() << QStringList();
        QTest::newRow("start inclusive") << qint64(5000) << true << QStringList() << QStringList({"a"});
        QTest::newRow("last ms") << qint64(8999) << true << QStringList() << QStringList({"a"});
        QTest::newRow("end exclusive") << qint64(9000) << true << QStringList() << QStringList();
        QTest::newRow("negative start from 0") << qint64(0) << true << QStringList() << QStringList({"neg"});
        // At 31000 x, y and z have all started, z at that very millisecond. Compact mode keeps the
        // first two in list order.
        QTest::newRow("three, windowed") << qint64(31000) << true << QStringList() << QStringList({"x", "y"});
        QTest::newRow("three, full screen") << qint64(31000) << false << QStringList() << QStringList({"x", "y", "z"});
        QTest::newRow("dismissed") << qint64(31000) << false << QStringList({"y"}) << QStringList({"x", "z"});
        // The cap picks x and y first, then the dismissal takes x away, leaving y alone. Filtering
        // before the cap would let z move up and give y and z.
        QTest::newRow("cap before dismissal") << qint64(31000) << true << QStringList({"x"}) << QStringList({"y"});
    }
    void activeBanners()
    {
        QFETCH(qint64, positionMs);
        QFETCH(bool, compact);
        QFETCH(QStringList, dismissed);
        QFETCH(QStringList, expected);
        const QList<OverlayBanner> banners{banner("neg", -3, 2), banner("a", 5, 9), banner("x", 30, 40),
                                           banner("y", 30.5, 40), banner("z", 31, 40), banner("bad", 50, 50)};
        const QSet<QString> dismissedSet(dismissed.cbegin(), dismissed.cend());
        QCOMPARE(idsOf(overlay_layout::activeBanners(banners, positionMs, compact, dismissedSet)), expected);
    }

    // The picture is the largest 16:9 rectangle that fits the area, centred along the side with
    // room to spare.
    void pictureRect_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QRectF>("picture");
        QTest::newRow("exact 16:9") << QSizeF(1600, 900) << QRectF(0, 0, 1600, 900);
        // Height is the limit: 900 * 16 / 9 = 1600 wide, and the 400 left over splits into 200 on
        // each side.
        QTest::newRow("wide area") << QSizeF(2000, 900) << QRectF(200, 0, 1600, 900);
        // Width is the limit: 640 * 9 / 16 = 360 high, so (1000 - 360) / 2 = 320 above and below.
        QTest::newRow("tall area") << QSizeF(640, 1000) << QRectF(0, 320, 640, 360);
        QTest::newRow("empty") << QSizeF(0, 0) << QRectF(0, 0, 0, 0);
    }
    void pictureRect()
    {
        QFETCH(QSizeF, area);
        QFETCH(QRectF, picture);
        QCOMPARE(overlay_layout::pictureRect(area), picture);
    }

    // Banners are placed against the picture, not the area, so the 200-wide side bars count in
    // each x. The margin is 8 in compact mode and 16 in full screen.
    void placement_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QPointF>("origin");
        // Area 2000x900: picture (200, 0, 1600, 900); banner 200x50.
        QTest::newRow("top-left compact") << "top-left" << true << QPointF(208, 8);
        QTest::newRow("top-left full") << "top-left" << false << QPointF(216, 16);
        // Centred in the picture: 200 + (1600 - 200) / 2 = 900.
        QTest::newRow("top-center") << "top-center" << true << QPointF(900, 8);
        QTest::newRow("middle-center") << "middle-center" << true << QPointF(900, 425);
        // The picture's right edge is 200 + 1600 = 1800; less the banner's 200 and the margin of
        // 16, that gives 1584.
        QTest::newRow("middle-right") << "middle-right" << false << QPointF(1584, 425);
        // The bottom gap is larger than the side margin and also depends on the mode: 52 compact,
        // 74 full. Here y is 798, in the next row 776.
        QTest::newRow("bottom-right compact") << "bottom-right" << true << QPointF(1592, 900 - 52 - 50);
        QTest::newRow("bottom-left full") << "bottom-left" << false << QPointF(216, 900 - 74 - 50);
    }
    void placement()
    {
        QFETCH(QString, position);
        QFETCH(bool, compact);
        QFETCH(QPointF, origin);
        QCOMPARE(overlay_layout::bannerOrigin(QSizeF(2000, 900), QSizeF(200, 50), position, compact), origin);
    }

    // A link opens when its scheme is http or https, in either case, and it names a host.
    void openableUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://zxrstudy.example/tai-lieu/1.pdf" << true;
        QTest::newRow("http upper") << "HTTP://zxrstudy.example/a" << true;
        QTest::newRow("relative") << "/tai-lieu/1.pdf" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // The third slash starts the path, so the host is empty and the right scheme alone is not
        // enough.
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void openableUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(overlay_layout::isOpenableUrl(url), openable);
    }

    // A banner that leaves stays as a leaving row for the fade, then goes; coming back inside
    // that time it is visible again without being removed and added.
    void leavingBannersFadeOnce()
    {
        OverlayLayer layer;
        layer.setLeaveMs(60);
        layer.setBannerList({banner("a", 5, 9), banner("b", 5, 20)});
        layer.setPositionMs(6000);
        QCOMPARE(layer.visibleIds(), QStringList({"a", "b"}));
        // The spies start after the first fill, so the rows inserted for "a" and "b" are not
        // counted.
        QSignalSpy removed(&layer, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&layer, &QAbstractItemModel::rowsInserted);

        // 9.5 s is past the end of "a" but inside "b". The row of "a" stays in the model while
        // visibleIds() already leaves it out.
        layer.setPositionMs(9500);
        QCOMPARE(layer.visibleIds(), QStringList({"b"}));
        QVERIFY(layer.isLeaving("a"));
        QCOMPARE(layer.rowCount(), 2);
        layer.setPositionMs(8000); // seek back within the fade
        QVERIFY(!layer.isLeaving("a"));
        // Twice the fade time. If the return to 8000 had not called off the pending removal, the
        // row would disappear during this wait.
        QTest::qWait(120);
        QCOMPARE(layer.rowCount(), 2);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);

        layer.setPositionMs(9500);
        QTRY_COMPARE(layer.rowCount(), 1);
        QCOMPARE(removed.count(), 1);
    }

    void dismissedBannerStaysHidden()
    {
        OverlayLayer layer;
        // With no fade the banner is hidden at once, but its row may still go through the event
        // loop, so the row count at the end is polled.
        layer.setLeaveMs(0);
        layer.setCompact(false);
        layer.setBannerList({banner("g", 0, 60, "bottom-right")});
        layer.setPositionMs(1000);
        QCOMPARE(layer.visibleCount(), 1);
        layer.dismiss("g");
        QCOMPARE(layer.visibleCount(), 0);
        // Still inside the banner's 0 to 60 s, so only the remembered dismissal keeps it hidden
        // when the position is evaluated again.
        layer.setPositionMs(2000);
        QCOMPARE(layer.visibleCount(), 0);
        QTRY_COMPARE(layer.rowCount(), 0);
    }

    // A new layer starts in compact mode, and changing the mode re-evaluates the banners at the
    // current position without another setPositionMs().
    void compactCapFollowsFullScreen()
    {
        OverlayLayer layer;
        layer.setBannerList({banner("x", 30, 40), banner("y", 30.5, 40), banner("z", 31, 40)});
        layer.setPositionMs(32000);
        QCOMPARE(layer.visibleIds(), QStringList({"x", "y"}));
        layer.setCompact(false);
        QCOMPARE(layer.visibleIds(), QStringList({"x", "y", "z"}));
    }
};

QTEST_GUILESS_MAIN(TestOverlayLayer)
#include "tst_overlay_layer.moc"
