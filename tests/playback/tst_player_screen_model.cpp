// The page machinery's timers and hand-offs with a scripted controller: the controls' auto-hide,
// the watermark's wandering, a failed seek's notice, and saving on leaving the foreground.
#include "scripted_video_controller.h"

#include "core/notice_center.h"
#include "platform/preference_store.h"
#include "platform/recording_url_launcher.h"
#include "playback/player_logic.h"
#include "playback/player_screen_model.h"
#include "playback/player_session.h"
#include "playback/progress_store.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

// Drives a PlayerScreenModel over a PlayerSession whose controller is scripted, so that the tests
// decide how playback and seeks turn out. Calls on the controller and signals of the session go
// in; the results are read back from the model, the NoticeCenter or m_store. Short intervals are
// set before setSession, and close() is called before the model is destroyed. Timers and seeks
// finish later on the event loop, so their outcomes are awaited with the QTRY macros.
class TestPlayerScreenModel : public QObject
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
        // The notice centre is one instance for the whole process: a text left by an earlier test
        // could satisfy the wait in failedSeekShowsTheNotice.
        NoticeCenter::instance().dismiss();
    }

    // Paused: the controls stay; playing: they hide after the interval; pausing shows them.
    void controlsHideOnlyWhilePlaying()
    {
        auto *controller = new ScriptedVideoController;
        controller->advanceOnPlay = false;
        PlayerSession session(controller);
        // Declared after the session, so destroyed before it; the model keeps working with the
        // session it is given.
        PlayerScreenModel model(m_store, std::make_shared<RecordingUrlLauncher>());
        model.setAutoHideMs(60);
        model.setSession(&session);
        QVERIFY(model.controlsVisible());
        // Asking for the hide while paused must not arm the timer. The wait of 120 ms is twice the
        // 60 ms interval, so a timer started by mistake would have fired.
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
        PlayerSession session(new ScriptedVideoController);
        PlayerScreenModel model(m_store, std::make_shared<RecordingUrlLauncher>());
        // The corner -1, -1 lies outside the range checked below, so a watermark that never left
        // its start fails there.
        QCOMPARE(model.watermarkX(), -1.0);
        QCOMPARE(model.watermarkY(), -1.0);
        model.setWatermarkMs(10);
        model.setSession(&session);
        QSignalSpy moved(&model, &PlayerScreenModel::watermarkMoved);
        QTRY_VERIFY(moved.count() >= 20);
        QVERIFY(model.watermarkX() >= -0.9 && model.watermarkX() < 0.9);
        QVERIFY(model.watermarkY() >= -0.9 && model.watermarkY() < 0.9);
        model.close();
        // Counted after close(): a timer still running at 10 ms would add about five moves during
        // the 50 ms wait.
        const int after = moved.count();
        QTest::qWait(50);
        QCOMPARE(moved.count(), after);
    }

    // An approved seek that the controller cannot complete shows the notice and saves nothing.
    void failedSeekShowsTheNotice()
    {
        auto *controller = new ScriptedVideoController;
        controller->failSeeks = true;
        PlayerSession session(controller);
        PlayerScreenModel model(m_store, std::make_shared<RecordingUrlLauncher>());
        model.setSession(&session);
        const ProgressKey key{"7", "12", "345"};
        model.keeper()->beginStream(key);
        emit session.seekApproved(40000);
        QTRY_COMPARE(NoticeCenter::instance().text(), QString::fromUtf8(PlayerScreenModel::kSeekFailed));
        // Checked after the notice has appeared, when the failed seek is over; earlier, an empty
        // store would prove nothing.
        QCOMPARE(m_store->load(key), std::nullopt);

        // A seek that arrives is saved at once.
        controller->failSeeks = false;
        emit session.seekApproved(40000);
        QTRY_COMPARE(m_store->load(key), std::optional(std::chrono::milliseconds(40000)));
        model.close();
    }

    // Closing saves the position, then the controller is disposed.
    void closingSavesThenDisposes()
    {
        auto *controller = new ScriptedVideoController;
        QPointer<AdaptiveVideoController> watched(controller);
        auto *session = new PlayerSession(controller);
        auto *model = new PlayerScreenModel(m_store, std::make_shared<RecordingUrlLauncher>());
        model->setSession(session);
        const ProgressKey key{"7", "12", "345"};
        model->keeper()->beginStream(key);
        // Set directly, without a seek, so the 25000 found in the store must have been read from
        // the controller during the close.
        controller->positionValue = 25000ms;
        model->close();
        delete model;
        delete session;
        QCOMPARE(m_store->load(key), std::optional(std::chrono::milliseconds(25000)));
        // The QPointer turns null when the controller is destroyed, which may happen in a later
        // turn of the event loop.
        QTRY_VERIFY(!watched);
    }
};

QTEST_MAIN(TestPlayerScreenModel)
#include "tst_player_screen_model.moc"
