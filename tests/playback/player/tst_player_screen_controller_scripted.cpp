// The driver's page machinery with a scripted controller: the controls' auto-hide,
// the watermark's wandering, a failed seek's notice, and saving on leaving the foreground.
#include "playback/scripted_player_repository.h"
#include "playback/scripted_video_controller.h"

#include "core/notice_center.h"
#include "platform/preference_store.h"
#include "platform/recording_url_launcher.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_screen_controller.h"
#include "playback/player/progress_store.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

class TestPlayerScreenControllerScripted : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::shared_ptr<ProgressStore> m_store;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_store = std::make_shared<ProgressStore>(
            QCoro::waitFor(PreferenceStore::load(m_home->path() + "/prefs.json")));
        NoticeCenter::instance().dismiss();
    }

    // Paused: the controls stay; playing: they hide after the interval; pausing shows them.
    void controlsHideOnlyWhilePlaying()
    {
        auto *controller = new ScriptedVideoController;
        controller->advanceOnPlay = false;
        PlayerScreenController model(controller, m_store, std::make_shared<RecordingUrlLauncher>());
        model.setAutoHideMs(60);
        QVERIFY(model.controlsVisible());
        model.scheduleAutoHide();
        QVERIFY(!model.isHideScheduled());
        QTest::qWait(120);
        QVERIFY(model.controlsVisible());

        QCoro::waitFor(controller->play());
        QVERIFY(model.isHideScheduled());
        QTRY_VERIFY(!model.controlsVisible());
        model.showControls(); // hover
        QVERIFY(model.controlsVisible());
        model.pointerLeft();
        QVERIFY(!model.controlsVisible());
        model.toggleControls(); // a tap on the video
        QVERIFY(model.controlsVisible());
        QCoro::waitFor(controller->pause());
        QVERIFY(!model.isHideScheduled());
        QVERIFY(model.controlsVisible());
        model.pointerLeft(); // paused: they stay
        QVERIFY(model.controlsVisible());
        model.close();
    }

    void watermarkWandersInsideTheBox()
    {
        PlayerScreenController model(new ScriptedVideoController, m_store, std::make_shared<RecordingUrlLauncher>());
        QCOMPARE(model.watermarkX(), -1.0);
        QCOMPARE(model.watermarkY(), -1.0);
        model.setWatermarkMs(10);
        QSignalSpy moved(&model, &PlayerScreenController::watermarkMoved);
        QTRY_VERIFY(moved.count() >= 20);
        QVERIFY(model.watermarkX() >= -0.9 && model.watermarkX() < 0.9);
        QVERIFY(model.watermarkY() >= -0.9 && model.watermarkY() < 0.9);
        model.close();
        const int after = moved.count();
        QTest::qWait(50);
        QCOMPARE(moved.count(), after);
    }

    // An approved seek that the controller cannot complete shows the notice and saves nothing.
    void failedSeekShowsTheNotice()
    {
        auto *controller = new ScriptedVideoController;
        controller->failSeeks = true;
        PlayerScreenController model(controller, m_store, std::make_shared<RecordingUrlLauncher>());
        const ProgressKey key{"7", "12", "345"};
        model.keeper()->beginStream(key);
        model.runSeek(40000);
        QTRY_COMPARE(NoticeCenter::instance().text(), QString::fromUtf8(PlayerScreenController::kSeekFailed));
        QCOMPARE(m_store->load(key), std::nullopt);

        // A seek that arrives is saved at once.
        controller->failSeeks = false;
        model.runSeek(40000);
        QTRY_COMPARE(m_store->load(key), std::optional(std::chrono::milliseconds(40000)));
        model.close();
    }

    // Closing saves the position, then the controller is disposed.
    void closingSavesThenDisposes()
    {
        auto *controller = new ScriptedVideoController;
        QPointer<AdaptiveVideoController> watched(controller);
        auto *model = new PlayerScreenController(controller, m_store, std::make_shared<RecordingUrlLauncher>());
        const ProgressKey key{"7", "12", "345"};
        model->keeper()->beginStream(key);
        controller->positionValue = 25000ms;
        model->close();
        delete model;
        QCOMPARE(m_store->load(key), std::optional(std::chrono::milliseconds(25000)));
        QTRY_VERIFY(!watched);
    }

    // The table of contents: only the video that already plays is left alone. After moving from A
    // to B, choosing A again (B failed, so no ready state names a video) loads A.
    void contentsChoiceLoadsAnyVideoButTheOnePlaying()
    {
        auto repository = std::make_shared<ScriptedPlayerRepository>();
        repository->failing.insert("B");
        PlayerLogic logic(repository);
        PlayerScreenController driver(new ScriptedVideoController, m_store, std::make_shared<RecordingUrlLauncher>());
        driver.setUserId("7");
        driver.setLogic(&logic);
        logic.loadVideo("7", "12", "A", "Bài A");
        QTRY_VERIFY(driver.isOpened());

        driver.selectVideo("12", "A", "Bài A");
        QCOMPARE(logic.kind(), PlayerLogic::Ready);
        QCOMPARE(repository->loads, QStringList({"A"}));

        driver.selectVideo("12", "B", "Bài B");
        QTRY_COMPARE(logic.kind(), PlayerLogic::Failed);
        driver.selectVideo("12", "A", "Bài A");
        QTRY_VERIFY(logic.kind() == PlayerLogic::Ready && logic.videoId() == "A" && driver.isOpened());
        QCOMPARE(repository->loads, QStringList({"A", "B", "A"}));
        driver.close();
    }

    // A stream that opens but never plays on (the resume's wait times out every time) is reloaded
    // three times and then given up: the reload counter is not reset by opens alone.
    void reloadsEndWhenPlaybackNeverAdvances()
    {
        auto repository = std::make_shared<ScriptedPlayerRepository>();
        PlayerLogic logic(repository);
        auto *controller = new ScriptedVideoController;
        controller->advanceOnPlay = false;
        PlayerScreenController driver(controller, m_store, std::make_shared<RecordingUrlLauncher>());
        driver.keeper()->setAdvanceLimit(std::chrono::milliseconds(50));
        QVERIFY(m_store->save(ProgressKey{"7", "12", "A"}, std::chrono::milliseconds(30000)));
        driver.setUserId("7");
        driver.setLogic(&logic);
        logic.loadVideo("7", "12", "A", "");
        QTRY_VERIFY(driver.resumeAsking());
        driver.answerResume(true);

        QTRY_COMPARE_WITH_TIMEOUT(logic.kind(), PlayerLogic::Failed, 10000);
        QVERIFY(!logic.canRetry());
        QCOMPARE(repository->loads.size(), 4);
        QTest::qWait(300);
        QCOMPARE(repository->loads.size(), 4);
        driver.close();
    }
};

QTEST_MAIN(TestPlayerScreenControllerScripted)
#include "tst_player_screen_controller_scripted.moc"
