// The player page's machinery end to end: the build's video backend (no display, no sound), the fake service's
// HLS stream, the driver and the logic, with the positions in a real preference file.
#include "playback/player_fixture.h"

#include "platform/recording_url_launcher.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

const ProgressKey kKey{QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("V1111")};

// One open player page without its QML: the logic and the driver.
struct Page {
    Page(PlayerFixture &fixture, std::shared_ptr<ProgressStore> store)
        : logic(fixture.get<PlayerRepository>()), launcher(std::make_shared<RecordingUrlLauncher>())
    {
        driver = new PlayerStreamController(quietBuildController(), store, launcher);
        driver->setUserId("101");
        driver->setLogic(&logic);
    }
    ~Page() { close(); }
    void close() { delete driver; }
    AdaptiveVideoController *controller() const { return driver ? driver->controller() : nullptr; }

    PlayerLogic logic;
    std::shared_ptr<RecordingUrlLauncher> launcher;
    QPointer<PlayerStreamController> driver;
};

} // namespace

class TestPlayerScreenFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startLibmpvAsTheAppDoes();
        QVERIFY(service.isRunning());
    }

    void init()
    {
        startSignedIn(service, fixture, PlaybackPolicy{200, 0ms});
        store = std::make_shared<ProgressStore>(fixture->preferences);
    }
    void cleanup()
    {
        store.reset();
        fixture.reset();
    }

    // Saved at 30 s: the prompt asks once; "Tiếp tục" lands at 30 s and plays from there.
    void continueSeeksToTheSavedSpot()
    {
        QVERIFY(store->save(kKey, 30000ms));
        Page page(*fixture, store);
        QSignalSpy asked(page.driver, &PlayerStreamController::resumeQuestion);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(asked.count() == 1, 30000);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("0:30"));
        QVERIFY(page.driver->resumeAsking());
        QVERIFY(!page.controller()->isPlaying()); // opened without autoplay
        page.driver->answerResume(true);
        QTRY_VERIFY_WITH_TIMEOUT(page.controller()->isPlaying() && page.controller()->position() >= 30000ms, 20000);
        QVERIFY(page.controller()->position() < 34000ms);
        QCOMPARE(store->load(kKey), std::optional(30000ms));
    }

    void restartRemovesTheEntry()
    {
        QVERIFY(store->save(kKey, 30000ms));
        Page page(*fixture, store);
        QSignalSpy asked(page.driver, &PlayerStreamController::resumeQuestion);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(asked.count() == 1, 30000);
        page.driver->answerResume(false);
        QTRY_COMPARE_WITH_TIMEOUT(store->load(kKey), std::nullopt, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(page.controller()->isPlaying(), 20000);
        QVERIFY(page.controller()->position() < 5000ms);
    }

    // 200 allowed seeks lock the controls; the 201st cannot be sent. An allowed seek is
    // performed and saved at once.
    void seekAllowanceRunsOut()
    {
        Page page(*fixture, store);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened(), 30000);
        page.driver->seekTo(20000);
        QTRY_VERIFY_WITH_TIMEOUT(store->load(kKey) >= std::optional(20000ms), 15000);
        QVERIFY(page.controller()->position() >= 20000ms);
        for (int i = 1; i < 200; ++i)
            page.driver->seekTo(20000 + (i % 5) * 1000);
        QCOMPARE(page.logic.seekCount(), 200);
        QVERIFY(!page.logic.canSeek());
        QSignalSpy states(&page.logic, &PlayerLogic::stateChanged);
        page.driver->seekTo(40000);
        QCOMPARE(states.count(), 0);
        QCOMPARE(page.logic.seekCount(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->seekChain()->isIdle(), 60000);
    }

    void overlayClickPausesOpensAndReports()
    {
        Page page(*fixture, store);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying(), 30000);
        page.driver->overlayClicked("ov-1", "https://zxrstudy.example/tai-lieu/1.pdf");
        page.driver->overlayClicked("ov-2", "javascript:alert(1)");
        QTRY_VERIFY_WITH_TIMEOUT(!page.controller()->isPlaying(), 5000);
        QCOMPARE(page.launcher->opened(), QList<QUrl>({QUrl("https://zxrstudy.example/tai-lieu/1.pdf")}));
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/video-overlay-click").size(), 2, 5000);
    }

    // Closing while the stream opens leaves nothing playing: the controller goes after the save.
    void closingDuringAnOpenLeavesNothingPlaying()
    {
        Page page(*fixture, store);
        QPointer<AdaptiveVideoController> controller = page.controller();
        bool closedWhileOpening = false;
        // The driver reacts to the ready state first and starts the open; the page closes then.
        connect(&page.logic, &PlayerLogic::stateChanged, this, [&] {
            if (page.logic.kind() != PlayerLogic::Ready || !page.driver)
                return;
            closedWhileOpening = page.driver->record().opening;
            page.close();
        });
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(!page.driver, 30000);
        QVERIFY(closedWhileOpening);
        QTRY_VERIFY_WITH_TIMEOUT(!controller, 25000);
    }

private:
    FakeService service;
    std::optional<PlayerFixture> fixture;
    std::shared_ptr<ProgressStore> store;
};

QTEST_GUILESS_MAIN(TestPlayerScreenFlow)
#include "tst_player_screen_flow.moc"
