// The video item draws each backend's picture in its 16:9 box on a real window (under Xvfb:
// the software scene graph, as the app itself chooses there).
#include "support/test_env.h"
#include "playback/guarded_hls_server.h"
#include "support/failure_text.h"

#include "app/scene_graph_choice.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/video/gstreamer/platform_video_controller.h"
#include "playback/video/video_item.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

class TestVideoItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initializeLibmpvBackend(); }

    void letterbox_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("exact") << QRectF(0, 0, 1280, 720) << QRectF(0, 0, 1280, 720);
        QTest::newRow("taller") << QRectF(0, 0, 1280, 800) << QRectF(0, 40, 1280, 720);
        QTest::newRow("wider") << QRectF(0, 0, 1600, 720) << QRectF(160, 0, 1280, 720);
        QTest::newRow("empty") << QRectF(0, 0, 0, 720) << QRectF();
    }
    void letterbox()
    {
        QFETCH(QRectF, bounds);
        QFETCH(QRectF, box);
        QCOMPARE(VideoItem::letterboxBox(bounds), box);
    }

    void drawsThePicture_data()
    {
        QTest::addColumn<bool>("platform");
        QTest::newRow("libmpv") << false;
        QTest::newRow("platform") << true;
    }
    void drawsThePicture()
    {
        QFETCH(bool, platform);
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), {{"Cookie", "tono=1"}});
        std::unique_ptr<AdaptiveVideoController> owner;
        if (platform) {
            PlatformVideoController::Options options;
            options.audioSink = "fakesink";
            owner = std::make_unique<PlatformVideoController>(options);
        } else {
            LibmpvVideoController::Options options;
            options.audioOutput = "null";
            owner = std::make_unique<LibmpvVideoController>(options);
        }
        AdaptiveVideoController &controller = *owner;

        QQuickWindow window;
        window.resize(1280, 800);
        window.setColor(Qt::white);
        VideoItem item(window.contentItem());
        item.setSize(QSizeF(1280, 800));
        item.setBackdropColor(QColor(200, 0, 0));
        item.setController(&controller);
        QCOMPARE(item.videoRect(), QRectF(0, 40, 1280, 720));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QNetworkCookie cookie("tono", "1");
        cookie.setDomain(QStringLiteral("127.0.0.1"));
        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), StreamHeaders{{cookie}, {}, {}}, true)), QString());
        // Frames handed over by the backend are counted on either scene graph; libmpv's OpenGL
        // renderer draws by itself.
        if (platform || QQuickWindow::sceneGraphBackend() == QLatin1String("software"))
            QTRY_VERIFY_WITH_TIMEOUT(item.framesShown() >= 10, 15000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(controller.position().count() > 1000, 15000);

        const QImage shot = window.grabWindow();
        QVERIFY(!shot.isNull());
        const qreal ratio = shot.width() / 1280.0;
        // The backdrop shows above and below the 16:9 box.
        QCOMPARE(QColor(shot.pixel(int(640 * ratio), int(10 * ratio))), QColor(200, 0, 0));
        QCOMPARE(QColor(shot.pixel(int(640 * ratio), int(790 * ratio))), QColor(200, 0, 0));
        // Inside the box the picture is not black.
        int lit = 0;
        for (int y = int(60 * ratio); y < int(740 * ratio); y += 20) {
            for (int x = 0; x < shot.width(); x += 20)
                lit += qGray(shot.pixel(x, y)) > 40;
        }
        QVERIFY2(lit > 200, qPrintable(QString::number(lit)));

        // A disposed controller leaves the item drawing only its backdrop, without crashing.
        controller.dispose();
        QTest::qWait(200);
        QVERIFY(!window.grabWindow().isNull());
    }
};

int main(int argc, char **argv)
{
    // Draw on the X server when there is one, as the app would; else offscreen.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    chooseSceneGraph();
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    confirmSceneGraphChoice();
    if (QQuickWindow::sceneGraphBackend() != QLatin1String("software"))
        qWarning("tst_video_item: scene graph is not software; drawing through OpenGL");
    TestVideoItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_video_item.moc"
