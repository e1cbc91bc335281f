// The stream driver with a scripted controller: a failed seek's notice, saving on closing, the
// table of contents' choices, reloads that never play on, and the requests from outside the page.
#include "playback/scripted_player_repository.h"
#include "playback/scripted_video_controller.h"

#include "core/notice_center.h"
#include "platform/preference_store.h"
#include "platform/recording_url_launcher.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

class TestPlayerStreamControllerScripted : public QObject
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

    // An approved seek that the controller cannot complete shows the notice and saves nothing.
    void failedSeekShowsTheNotice()
    {
        auto *controller = new ScriptedVideoController;
        controller->failSeeks = true;
        PlayerStreamController model(controller, m_store, std::make_shared<RecordingUrlLauncher>());
        const ProgressKey key{"7", "12", "345"};
        model.keeper()->beginStream(key);
        model.runSeek(40000);
        QTRY_COMPARE(NoticeCenter::instance().text(), QString::fromUtf8(PlayerStreamController::kSeekFailed));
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
        auto *model = new PlayerStreamController(controller, m_store, std::make_shared<RecordingUrlLauncher>());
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
        PlayerStreamController driver(new ScriptedVideoController, m_store, std::make_shared<RecordingUrlLauncher>());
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

    // Play, pause and seeks from outside the page (the controls, the keys, the desktop's media
    // keys) reach the controller through the driver; seeks only through the seek policy, and
    // nothing once the page has closed.
    void requestsFromOutsideThePage_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<int>("seeksAllowed");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("play") << "play" << false << 5 << QStringList{"play"};
        QTest::newRow("pause") << "pause" << true << 5 << QStringList{"pause"};
        QTest::newRow("toggle while paused") << "toggle" << false << 5 << QStringList{"play"};
        QTest::newRow("toggle while playing") << "toggle" << true << 5 << QStringList{"pause"};
        QTest::newRow("stop") << "stop" << true << 5 << QStringList{"stop"};
        QTest::newRow("seek") << "seek 40000" << true << 5 << QStringList{"seek 40000"};
        QTest::newRow("seek before the start") << "seek -5" << true << 5 << QStringList{"seek 0"};
        QTest::newRow("seek with no seeks left") << "seek 40000" << true << 0 << QStringList{};
        QTest::newRow("play after closing") << "close play" << false << 5 << QStringList{};
    }
    void requestsFromOutsideThePage()
    {
        QFETCH(QString, request);
        QFETCH(bool, playing);
        QFETCH(int, seeksAllowed);
        QFETCH(QStringList, calls);
        auto repository = std::make_shared<ScriptedPlayerRepository>(PlaybackPolicy{seeksAllowed, std::chrono::milliseconds(0)});
        PlayerLogic logic(repository);
        auto *controller = new ScriptedVideoController;
        controller->advanceOnPlay = false;
        PlayerStreamController driver(controller, m_store, std::make_shared<RecordingUrlLauncher>());
        driver.setUserId("7");
        driver.setLogic(&logic);
        logic.loadVideo("7", "12", "A", "");
        QTRY_VERIFY(driver.isOpened());
        controller->playingValue = playing;
        controller->calls.clear();

        const bool closed = request.startsWith("close ");
        if (closed) {
            driver.close();
            request = request.mid(6);
        }
        if (request == "play")
            driver.play();
        else if (request == "pause")
            driver.pause();
        else if (request == "toggle")
            driver.togglePause();
        else if (request == "stop")
            driver.stop();
        else if (request.startsWith("seek "))
            driver.seekTo(request.mid(5).toLongLong());
        if (closed) {
            // Checked at once: the closed driver disposes the controller and lets it go.
            QStringList sent = controller->calls;
            sent.removeAll("dispose");
            QCOMPARE(sent, calls);
        } else if (calls.isEmpty()) {
            QCoreApplication::processEvents();
            QCOMPARE(controller->calls, calls);
        } else {
            QTRY_COMPARE(controller->calls, calls);
        }
    }

    // A stream that opens but never plays on (the resume's wait times out every time) is reloaded
    // three times and then given up: the reload counter is not reset by opens alone.
    void reloadsEndWhenPlaybackNeverAdvances()
    {
        auto repository = std::make_shared<ScriptedPlayerRepository>();
        PlayerLogic logic(repository);
        auto *controller = new ScriptedVideoController;
        controller->advanceOnPlay = false;
        PlayerStreamController driver(controller, m_store, std::make_shared<RecordingUrlLauncher>());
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

QTEST_MAIN(TestPlayerStreamControllerScripted)
#include "tst_player_stream_controller_scripted.moc"
