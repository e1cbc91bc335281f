// The window's place between runs, through the real file and a real (offscreen) window.
#include "app/window_placement.h"
#include "support/test_env.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// With x from 0 to 1919 and y from 0 to 1039, this is the area that saved places are judged
// against. The oversized window below, 3000 by 2000, is cut to exactly this size.
const QList<QRect> kOneScreen{QRect(0, 0, 1920, 1040)};

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder lives as long as the test object, so a file written by one test would still be
    // there for the next if init() didn't remove it.
    QString file() const { return m_dir.path() + "/window.json"; }

private slots:
    // QtTest calls this before every test function and data row. A missing file makes remove()
    // return false, which doesn't matter here.
    void init() { QFile::remove(file()); }

    void nothingSavedLeavesTheDefaults()
    {
        QVERIFY(WindowPlacement(file()).initialProperties(kOneScreen).isEmpty());
    }

    void sizeAndPositionComeBack()
    {
        QWindow window;
        window.setGeometry(140, 90, 900, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            WindowPlacement placement(file());
            // The starting geometry differs from the one set next, so the wait below passes once
            // the change made after follow() has been noticed.
            placement.follow(&window);
            window.setGeometry(200, 120, 1000, 700);
            // Geometry changes arrive as window events, so the event loop has to run before
            // save(); saving at once could store the old place.
            QTRY_COMPARE(placement.normalGeometry(), QRect(200, 120, 1000, 700));
            placement.save();
        }
        // A fresh object has to get its values from the file, since the one that saved them is
        // already destroyed.
        const QVariantMap restored = WindowPlacement(file()).initialProperties(kOneScreen);
        QCOMPARE(restored.value("x").toInt(), 200);
        QCOMPARE(restored.value("y").toInt(), 120);
        QCOMPARE(restored.value("width").toInt(), 1000);
        QCOMPARE(restored.value("height").toInt(), 700);
        QVERIFY(!restored.contains("visibility"));
    }

    void maximisedKeepsTheNormalGeometry()
    {
        QWindow window;
        window.setGeometry(100, 100, 800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowPlacement placement(file());
        placement.follow(&window);
        window.setWindowStates(Qt::WindowMaximized);
        // The normal geometry must survive this state change: the file is expected to hold 800
        // wide at x 100, not the maximised size.
        QTRY_VERIFY(placement.maximized());
        placement.save();
        const QVariantMap restored = WindowPlacement(file()).initialProperties(kOneScreen);
        QCOMPARE(restored.value("visibility").toInt(), int(QWindow::Maximized));
        QCOMPARE(restored.value("width").toInt(), 800);
        QCOMPARE(restored.value("x").toInt(), 100);
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("\x89PNG garbage");
        QTest::newRow("a list") << QByteArray("[1,2,3]");
        QTest::newRow("text numbers") << QByteArray(R"({"x":"10","y":10,"width":800,"height":600})");
        QTest::newRow("too small") << QByteArray(R"({"x":10,"y":10,"width":20,"height":600})");
        // 1e9 still fits a 32-bit int, so it takes a limit on the size, not a failed conversion,
        // to refuse it.
        QTest::newRow("absurd size") << QByteArray(R"({"x":10,"y":10,"width":1e9,"height":600})");
        QTest::newRow("fraction") << QByteArray(R"({"x":10.5,"y":10,"width":800,"height":600})");
        QTest::newRow("missing key") << QByteArray(R"({"x":10,"y":10,"width":800})");
    }

    void unusableFiles()
    {
        QFETCH(QByteArray, content);
        writeRaw(file(), content);
        // One bad value discards the whole file; the usable numbers beside it aren't kept.
        QVERIFY(WindowPlacement(file()).initialProperties(kOneScreen).isEmpty());
    }

    void placesNoScreenShows_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantMap>("expected");
        // x 2500 lies right of the screen's 1920, so the position is dropped while the size is
        // kept.
        QTest::newRow("on a monitor gone") << QByteArray(R"({"x":2500,"y":100,"width":900,"height":700})")
                                           << QVariantMap{{"width", 900}, {"height", 700}};
        // From y -500 a height of 700 reaches down to 200, so part of the window would show, yet
        // the position is dropped because its top would be out of reach.
        QTest::newRow("title bar above the screen") << QByteArray(R"({"x":100,"y":-500,"width":900,"height":700})")
                                                    << QVariantMap{{"width", 900}, {"height", 700}};
        QTest::newRow("larger than the screen") << QByteArray(R"({"x":0,"y":0,"width":3000,"height":2000})")
                                                << QVariantMap{{"x", 0}, {"y", 0}, {"width", 1920}, {"height", 1040}};
        // x 2000 lies on the second screen, which spans 1920 to 3199, so the position stays.
        QTest::newRow("second screen") << QByteArray(R"({"x":2000,"y":50,"width":800,"height":600,"maximized":true})")
                                       << QVariantMap{{"x", 2000}, {"y", 50}, {"width", 800}, {"height", 600},
                                                      {"visibility", int(QWindow::Maximized)}};
    }

    void placesNoScreenShows()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);
        writeRaw(file(), content);
        // Comparing with a QByteArray compares the text, not the pointers. Renaming the row
        // without changing this would test it against one screen.
        const QList<QRect> screens = QTest::currentDataTag() == QByteArray("second screen")
                                         ? QList<QRect>{kOneScreen.first(), QRect(1920, 0, 1280, 1024)}
                                         : kOneScreen;
        QCOMPARE(WindowPlacement(file()).initialProperties(screens), expected);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
