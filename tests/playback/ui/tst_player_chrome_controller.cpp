// The player page's chrome with a scripted controller: the wake lock, the controls' auto-hide
// and the watermark's wandering.
#include "playback/scripted_video_controller.h"

#include "playback/ui/player_chrome_controller.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

class TestPlayerChromeController : public QObject
{
    Q_OBJECT

private slots:
    // Held while the page is open, given back when it closes.
    void wakeLockFollowsThePage()
    {
        PlayerChromeController chrome;
        QVERIFY(chrome.holdsWakeLock());
        chrome.close();
        QVERIFY(!chrome.holdsWakeLock());
    }

    // Paused: the controls stay; playing: they hide after the interval; pausing shows them.
    void controlsHideOnlyWhilePlaying()
    {
        ScriptedVideoController controller;
        controller.advanceOnPlay = false;
        PlayerChromeController model;
        model.setController(&controller);
        model.setAutoHideMs(60);
        QVERIFY(model.controlsVisible());
        model.scheduleAutoHide();
        QVERIFY(!model.isHideScheduled());
        QTest::qWait(120);
        QVERIFY(model.controlsVisible());

        QCoro::waitFor(controller.play());
        QVERIFY(model.isHideScheduled());
        QTRY_VERIFY(!model.controlsVisible());
        model.showControls(); // hover
        QVERIFY(model.controlsVisible());
        model.pointerLeft();
        QVERIFY(!model.controlsVisible());
        model.toggleControls(); // a tap on the video
        QVERIFY(model.controlsVisible());
        QCoro::waitFor(controller.pause());
        QVERIFY(!model.isHideScheduled());
        QVERIFY(model.controlsVisible());
        model.pointerLeft(); // paused: they stay
        QVERIFY(model.controlsVisible());
        model.close();
    }

    void watermarkWandersInsideTheBox()
    {
        ScriptedVideoController controller;
        PlayerChromeController model;
        model.setController(&controller);
        QCOMPARE(model.watermarkX(), -1.0);
        QCOMPARE(model.watermarkY(), -1.0);
        model.setWatermarkMs(10);
        QSignalSpy moved(&model, &PlayerChromeController::watermarkMoved);
        QTRY_VERIFY(moved.count() >= 20);
        QVERIFY(model.watermarkX() >= -0.9 && model.watermarkX() < 0.9);
        QVERIFY(model.watermarkY() >= -0.9 && model.watermarkY() < 0.9);
        model.close();
        const int after = moved.count();
        QTest::qWait(50);
        QCOMPARE(moved.count(), after);
    }
};

QTEST_MAIN(TestPlayerChromeController)
#include "tst_player_chrome_controller.moc"
