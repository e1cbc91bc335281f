// The controls' texts and decisions, the extra-volume warning store over a real preference file,
// the controls holder's volume / extra-volume flows and the seeks it sends to the stream driver.
#include "playback/scripted_player_repository.h"
#include "playback/scripted_video_controller.h"

#include "core/notice_center.h"
#include "platform/preference_store.h"
#include "platform/recording_url_launcher.h"
#include "playback/player/extra_volume_warning_store.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"
#include "playback/ui/player_controls_controller.h"
#include "playback/player/player_texts.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

// Checks the pure text and target functions with tables of values, then runs
// PlayerControlsController against a scripted video controller. A user action goes from the
// controls to the controller, or for seeks through the stream driver, and the outcome returns as
// shown values, busy flags and notices. Changes of volume, speed and extra volume are
// asynchronous, so the tests wait before they compare or act again. Preferences live in a file
// under a home made anew by init(), so no remembered warning passes from one test to the next.
class TestPlayerControls : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

    // Blocks until the file is loaded. A second call within one test uses the same path, which is
    // how warningStoreRemembersUsers plays a restart.
    std::shared_ptr<PreferenceStore> preferences()
    {
        return QCoro::waitFor(PreferenceStore::load(m_home->path() + "/prefs.json"));
    }

private slots:
    // Qt Test calls this before each test function and each data row, so rows don't share
    // preferences either.
    void init() { m_home = std::make_unique<TestHome>(); }

    // Parts of a second are dropped, not rounded: 7999 ms is 0:07 and 3599999 ms is still 59:59.
    // The hour appears from 3600000 ms on, and then the minutes get two digits: 3729 s is 1 h, 2
    // min and 9 s, so 1:02:09.
    void timeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("7 s") << qint64(7999) << "0:07";
        QTest::newRow("7:05") << qint64(425000) << "7:05";
        QTest::newRow("12:30") << qint64(750000) << "12:30";
        QTest::newRow("59:59") << qint64(3599999) << "59:59";
        QTest::newRow("1:00:00") << qint64(3600000) << "1:00:00";
        QTest::newRow("1:02:09") << qint64(3729000) << "1:02:09";
    }
    void timeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(player_texts::timeText(milliseconds(ms)), text);
    }

    // A speed snaps to the nearest of 0.5, 0.75, 1, 2 and 3. 1.25 is 0.25 away from 1 but 0.75
    // from 2, so it becomes 1; 1.6 is nearer to 2. On a tie the smaller wins: 0.625 is 0.125 from
    // both neighbours and gives 0.5. Values outside the range end at its nearest end, such as 10
    // at 3.
    void speeds_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("snapped");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.5") << 0.5 << 0.5 << "0.5x";
        QTest::newRow("0.75") << 0.75 << 0.75 << "0.75x";
        QTest::newRow("1") << 1.0 << 1.0 << "1x";
        QTest::newRow("1.25 nearer 1") << 1.25 << 1.0 << "1x";
        QTest::newRow("1.5 tie keeps smaller") << 1.5 << 1.0 << "1x";
        QTest::newRow("1.6") << 1.6 << 2.0 << "2x";
        QTest::newRow("2.5 tie") << 2.5 << 2.0 << "2x";
        QTest::newRow("10") << 10.0 << 3.0 << "3x";
        QTest::newRow("0.1") << 0.1 << 0.5 << "0.5x";
        QTest::newRow("0.625 tie") << 0.625 << 0.5 << "0.5x";
    }
    void speeds()
    {
        QFETCH(double, speed);
        QFETCH(double, snapped);
        QFETCH(QString, text);
        QCOMPARE(player_texts::snapSpeed(speed), snapped);
        QCOMPARE(player_texts::speedText(player_texts::snapSpeed(speed)), text);
    }

    void otherTexts()
    {
        // speedText doesn't snap by itself: 1.25 stays 1.25x here, while the table above gets 1x
        // because it calls snapSpeed first.
        QCOMPARE(player_texts::speedText(1.25), QStringLiteral("1.25x"));
        QCOMPARE(player_texts::speedText(1.5), QStringLiteral("1.5x"));
        QCOMPARE(player_texts::multiplierText(10.0), QStringLiteral("10"));
        QCOMPARE(player_texts::multiplierText(3.0), QStringLiteral("3"));
        QCOMPARE(player_texts::multiplierText(2.5), QStringLiteral("2.5"));
        QCOMPARE(player_texts::multiplierText(1000.0), QStringLiteral("1000"));
        // Only 0 counts as muted; anything above it and below 50 is low, and 50 itself is already
        // high.
        QCOMPARE(player_texts::volumeLevel(0), player_texts::VolumeLevel::muted);
        QCOMPARE(player_texts::volumeLevel(0.5), player_texts::VolumeLevel::low);
        QCOMPARE(player_texts::volumeLevel(49.9), player_texts::VolumeLevel::low);
        QCOMPARE(player_texts::volumeLevel(50), player_texts::VolumeLevel::high);
        // The icon depends on the number passed in alone, so neither a warning store nor a
        // controller is needed.
        PlayerControlsController state(nullptr, 3.0);
        QCOMPARE(state.volumeIcon(0), QStringLiteral("volume-off"));
        QCOMPARE(state.volumeIcon(49.9), QStringLiteral("volume-low"));
        QCOMPARE(state.volumeIcon(50), QStringLiteral("volume-high"));
    }

    // Positions come in microseconds, the other values in milliseconds. The sum is cut to whole
    // milliseconds and kept between 0 and the duration. 4200 - 10000 is below zero and gives 0;
    // 57000 + 10000 passes the end and gives 60000. 30123999 us minus 10 s gives 20123, where
    // rounding would give 20124.
    void stepTargets_data()
    {
        QTest::addColumn<qint64>("positionUs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("deltaMs");
        QTest::addColumn<qint64>("target");
        QTest::newRow("-10 at 4.2 s") << qint64(4200000) << qint64(60000) << qint64(-10000) << qint64(0);
        QTest::newRow("-10 at exactly 10 s") << qint64(10000000) << qint64(60000) << qint64(-10000) << qint64(0);
        QTest::newRow("-10 mid") << qint64(30123999) << qint64(60000) << qint64(-10000) << qint64(20123);
        QTest::newRow("+10 3 s before the end") << qint64(57000000) << qint64(60000) << qint64(10000) << qint64(60000);
        QTest::newRow("+10 exactly to the end") << qint64(50000000) << qint64(60000) << qint64(10000) << qint64(60000);
        QTest::newRow("+10 mid, truncated") << qint64(12345678) << qint64(60000) << qint64(10000) << qint64(22345);
    }
    void stepTargets()
    {
        QFETCH(qint64, positionUs);
        QFETCH(qint64, durationMs);
        QFETCH(qint64, deltaMs);
        QFETCH(qint64, target);
        QCOMPARE(player_texts::stepTarget(microseconds(positionUs), milliseconds(durationMs), milliseconds(deltaMs)).count(),
                 target);
    }

    // Unlike a step, the slider rounds to the nearest millisecond, with a half going up. A value
    // below zero becomes 0.
    void sliderTargetRounds()
    {
        QCOMPARE(player_texts::sliderTarget(1234.4).count(), 1234);
        QCOMPARE(player_texts::sliderTarget(1234.5).count(), 1235);
        QCOMPARE(player_texts::sliderTarget(-3).count(), 0);
    }

    // The seek buttons, keys and slider send their targets to the stream driver itself, which puts
    // them through the seek policy; nothing leaves while the controls show seeking as locked.
    void seeksGoToTheStreamDriver_data()
    {
        // The test starts at 30000 ms, so +10000 must arrive as 40000. The long step would reach
        // 110000 and is held at the video's end, 100000. An empty list means that no seek may
        // leave.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("canSeek");
        QTest::addColumn<QStringList>("seeks");
        QTest::newRow("+10 s") << "step 10000" << true << QStringList{"seek 40000"};
        QTest::newRow("-10 s") << "step -10000" << true << QStringList{"seek 20000"};
        QTest::newRow("a step past the end stops at the end") << "step 80000" << true << QStringList{"seek 100000"};
        QTest::newRow("slider let go, rounded") << "slider 1234.5" << true << QStringList{"seek 1235"};
        QTest::newRow("locked step") << "step 10000" << false << QStringList{};
        QTest::newRow("locked slider") << "slider 1234.5" << false << QStringList{};
    }
    void seeksGoToTheStreamDriver()
    {
        QFETCH(QString, action);
        QFETCH(bool, canSeek);
        QFETCH(QStringList, seeks);
        PlayerLogic logic(std::make_shared<ScriptedPlayerRepository>(PlaybackPolicy{5, 0ms}));
        auto *controller = new ScriptedVideoController;
        controller->advanceOnPlay = false;
        auto store = std::make_shared<ProgressStore>(preferences());
        PlayerStreamController driver(controller, store, std::make_shared<RecordingUrlLauncher>());
        driver.setUserId("7");
        driver.setLogic(&logic);
        logic.loadVideo("7", "12", "A", "");
        // loadVideo returns before the stream is open. The starting position is set after this
        // wait, so that it belongs to the opened video.
        QTRY_VERIFY(driver.isOpened());
        controller->positionValue = 30000ms;

        PlayerControlsController controls(std::make_shared<ExtraVolumeWarningStore>(preferences()), 3.0);
        // The controls take their video controller from the driver, so setController isn't called
        // here.
        controls.setStream(&driver);
        QCOMPARE(controls.controller(), static_cast<QObject *>(driver.controller()));
        controls.setCanSeek(canSeek);
        QSignalSpy bumps(&controls, &PlayerControlsController::bump);
        // Opening the stream may have left calls in the log; the comparison below wants those of
        // this action alone.
        controller->calls.clear();
        const QString amount = action.section(' ', 1);
        if (action.startsWith("step")) {
            controls.seekBy(amount.toLongLong());
            QCOMPARE(bumps.count(), 1); // a step shows the controls, also when locked
        } else {
            controls.seekToSlider(amount.toDouble());
        }
        // Waiting for an empty list would succeed at once and show nothing. Pending events are run
        // first, so that a seek queued by mistake has its chance to turn up.
        if (seeks.isEmpty()) {
            QCoreApplication::processEvents();
            QCOMPARE(controller->calls, seeks);
            QCOMPARE(logic.seekCount(), 0);
        } else {
            QTRY_COMPARE(controller->calls, seeks);
            QCOMPARE(logic.seekCount(), 1);
        }
        driver.close();
    }

    // Once per user, also after a restart; another user is asked; an empty id always is.
    void warningStoreRemembersUsers()
    {
        {
            // The inner block ends this store's life before the file is read again, so the answers
            // below come from what was saved.
            ExtraVolumeWarningStore store(preferences());
            QVERIFY(store.needsWarning("101"));
            QVERIFY(store.markWarned("101"));
            QVERIFY(!store.needsWarning("101"));
            QVERIFY(store.needsWarning("102"));
            // Marked after 101, yet listed before it below: the saved list is sorted. Marking 101
            // a second time succeeds and adds no duplicate.
            QVERIFY(store.markWarned("099"));
            QVERIFY(store.markWarned("101"));
            // An empty id is refused, not saved; otherwise everyone without an id would share one
            // remembered answer.
            QVERIFY(!store.markWarned(""));
            QVERIFY(store.needsWarning(""));
        }
        auto reread = preferences();
        QCOMPARE(reread->getStringList(ExtraVolumeWarningStore::kKey), std::optional(QStringList({"099", "101"})));
        ExtraVolumeWarningStore restarted(reread);
        QVERIFY(!restarted.needsWarning("101"));
        QVERIFY(restarted.needsWarning("102"));
    }

    // A plain string where a list belongs counts as nobody having been warned, even though its
    // text equals the id. The next markWarned replaces it with a proper list.
    void unreadableListAsksAgain()
    {
        auto prefs = preferences();
        prefs->setString(ExtraVolumeWarningStore::kKey, "101");
        ExtraVolumeWarningStore store(prefs);
        QVERIFY(store.needsWarning("101"));
        QVERIFY(store.markWarned("101"));
        QCOMPARE(prefs->getStringList(ExtraVolumeWarningStore::kKey), std::optional(QStringList({"101"})));
    }

    void controlStateReadsTheController()
    {
        ScriptedVideoController controller;
        controller.speedValue = 1.25;
        controller.volumeValue = 40;
        PlayerControlsController state(std::make_shared<ExtraVolumeWarningStore>(preferences()), 10.0);
        state.setController(&controller);
        // The controller runs at 1.25, but the controls show the snapped speed, 1. The volume is
        // taken over as it is.
        QCOMPARE(state.speed(), 1.0);
        QCOMPARE(state.speedText(), QStringLiteral("1x"));
        QCOMPARE(state.volume(), 40.0);
        QCOMPARE(state.multiplierText(), QStringLiteral("10"));
        state.chooseSpeed(0.75);
        QTRY_COMPARE(state.speedText(), QStringLiteral("0.75x"));
    }

    // Another video loaded in place (or a retry) plays at 1x again: the button follows.
    void shownSpeedFollowsTheController()
    {
        ScriptedVideoController controller;
        PlayerControlsController state(std::make_shared<ExtraVolumeWarningStore>(preferences()), 10.0);
        state.setController(&controller);
        state.chooseSpeed(2.0);
        QTRY_COMPARE(state.speedText(), QStringLiteral("2x"));
        QCoro::waitFor(controller.open(QUrl(QStringLiteral("http://127.0.0.1/b.m3u8")), {}, true));
        // Compared without retrying: once open() has finished, the shown speed must already have
        // followed.
        QCOMPARE(state.speedText(), QStringLiteral("1x"));
        QCOMPARE(state.speed(), 1.0);
    }

    // 100.5 is refused by the controller: the shown volume returns to the old value, with a notice.
    void refusedVolumeRestoresTheShownValue()
    {
        // init() doesn't clear notices in this class, so an old text is removed here before the
        // new one is awaited.
        NoticeCenter::instance().dismiss();
        ScriptedVideoController controller;
        controller.volumeValue = 70;
        PlayerControlsController state(std::make_shared<ExtraVolumeWarningStore>(preferences()), 3.0);
        state.setController(&controller);
        // The shown value takes 100.5 at once, as during a drag; applyVolume is the step that can
        // fail and put 70 back.
        state.showVolume(100.5);
        QCOMPARE(state.volume(), 100.5);
        state.applyVolume(100.5);
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(state.volume(), 70.0);
        QCOMPARE(controller.volumeValue, 70.0);
        QCOMPARE(NoticeCenter::instance().text(), QStringLiteral("Không thể thay đổi âm lượng."));
        // A refusal must also release the busy state, so the next valid volume goes through.
        state.applyVolume(35);
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(state.volume(), 35.0);
    }

    // The keyboard's volume steps stay within 0..100; mute comes back to the volume before it.
    void keyboardVolumeStepsAndMute()
    {
        ScriptedVideoController controller;
        controller.volumeValue = 97;
        PlayerControlsController state(std::make_shared<ExtraVolumeWarningStore>(preferences()), 3.0);
        state.setController(&controller);
        // 97 + 5 would be 102 and is held at 100. The wait after each action lets the change
        // finish, so the next step starts from the new volume: 100 - 5 gives 95.
        state.stepVolume(5);
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(controller.volumeValue, 100.0);
        state.stepVolume(-5);
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(controller.volumeValue, 95.0);
        state.toggleMute();
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(controller.volumeValue, 0.0);
        // Stepping down while muted stays at 0 and must not overwrite the remembered 95; otherwise
        // the next toggleMute would come back to silence.
        state.stepVolume(-5);
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(controller.volumeValue, 0.0);
        state.toggleMute();
        QTRY_VERIFY(!state.volumeBusy());
        QCOMPARE(controller.volumeValue, 95.0);
        QCOMPARE(state.volume(), 95.0);
    }

    void extraVolumeAsksOnceThenRemembers()
    {
        auto store = std::make_shared<ExtraVolumeWarningStore>(preferences());
        ScriptedVideoController controller;
        PlayerControlsController state(store, 3.0);
        state.setController(&controller);
        state.setUserId("101");
        QSignalSpy warned(&state, &PlayerControlsController::warningRequested);

        // Cancel: stays off, button usable again, nothing remembered.
        state.toggleExtraVolume();
        // The request is emitted within the call itself. The flow then stays busy until
        // answerWarning, whichever the answer.
        QCOMPARE(warned.count(), 1);
        QVERIFY(state.extraBusy());
        state.toggleExtraVolume(); // ignored while busy
        QCOMPARE(warned.count(), 1);
        state.answerWarning(false);
        QTRY_VERIFY(!state.extraBusy());
        QVERIFY(!state.extraVolume());
        QVERIFY(store->needsWarning("101"));
        // The call log is checked as well, since extraVolume() couldn't tell a boost that was
        // switched on and straight off again.
        QVERIFY(!controller.calls.contains("extra 1"));

        // Activate: on, remembered; off and on again without a warning.
        state.toggleExtraVolume();
        QCOMPARE(warned.count(), 2);
        state.answerWarning(true);
        QTRY_VERIFY(state.extraVolume());
        QVERIFY(!state.extraBusy());
        QVERIFY(!store->needsWarning("101"));
        state.toggleExtraVolume();
        QTRY_VERIFY(!state.extraVolume());
        state.toggleExtraVolume();
        QTRY_VERIFY(state.extraVolume());
        // Still 2: neither switching off nor switching on again asked the user who had accepted.
        QCOMPARE(warned.count(), 2);
    }

    void extraVolumeFailureShowsNotice()
    {
        NoticeCenter::instance().dismiss();
        auto store = std::make_shared<ExtraVolumeWarningStore>(preferences());
        // Marked beforehand, so the toggle goes straight to the controller and its failure, with
        // no question to answer first.
        store->markWarned("101");
        ScriptedVideoController controller;
        controller.failExtra = true;
        PlayerControlsController state(store, 3.0);
        state.setController(&controller);
        state.setUserId("101");
        state.toggleExtraVolume();
        QTRY_VERIFY(!state.extraBusy());
        QVERIFY(!state.extraVolume());
        QCOMPARE(NoticeCenter::instance().text(), QStringLiteral("Không thể thay đổi âm lượng tăng cường."));
    }
};

// The waits and coroutines need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestPlayerControls)
#include "tst_player_controls.moc"
