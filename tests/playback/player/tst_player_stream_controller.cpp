// The stream driver with the player logic, the build's video backend (no display, no sound) and the fake
// service's HLS streams, which answer only to the right Cookie, Referer and User-Agent.
#include "playback/player_fixture.h"

#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/video/video_controller_error.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Plays the fake service's streams through PlayerLogic and PlayerStreamController together. In the
// playback tests a load goes through the logic, the driver opens the stream it yields, and the
// outcome is read from the logic's state, the driver and the service's request log. The service
// lives for the whole run, while the signed-in fixture is rebuilt for every test. A driver has to
// be given its user and its logic before the load starts.
class TestPlayerStreamController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startLibmpvAsTheAppDoes();
        // A failure here makes Qt Test skip the test functions, so a service that did not start
        // shows up once and not as a row of timeouts.
        QVERIFY(service.isRunning());
    }

    void init()
    {
        startSignedIn(service, fixture);
        // Cleared after signing in, so the exact request counts below cover only what the test
        // itself caused.
        service.clearLog();
    }
    void cleanup() { fixture.reset(); }

    // The rows mix upper and lower case and put the telling words at the start, middle or end of
    // the text, so the match must ignore case and position. The last row is an error that must not
    // count as a lost stream.
    void escalatingErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("escalates");
        QTest::newRow("http error in capitals") << "ffmpeg: HTTP ERROR 404 Not Found" << true;
        QTest::newRow("403") << "stream: 403" << true;
        QTest::newRow("forbidden") << "Forbidden" << true;
        QTest::newRow("permission") << "You have no Permission To Access" << true;
        QTest::newRow("failed to open") << "Failed to open http://x/a.m3u8." << true;
        QTest::newRow("platform player") << "PlatformVideoPlayerError: source error" << true;
        QTest::newRow("other") << "Audio device underrun" << false;
    }
    void escalatingErrors()
    {
        QFETCH(QString, text);
        QFETCH(bool, escalates);
        QCOMPARE(isStreamLossError(text), escalates);
    }

    void opensPlaysAndReportsWatchTime()
    {
        // Declared before the driver, so it is destroyed after it and the pointer given to
        // setLogic stays valid for the driver's whole life.
        PlayerLogic logic(fixture->get<PlayerRepository>());
        PlayerStreamController driver(quietBuildController(), nullptr, nullptr);
        driver.setUserId("101");
        driver.setWatchTimeInterval(400ms);
        driver.setPageTitle("Tiêu đề của route");
        driver.setLogic(&logic);
        logic.loadVideo("101", "KH01", "V1111", "");

        QTRY_VERIFY_WITH_TIMEOUT(driver.isOpened(), 30000);
        QCOMPARE(logic.kind(), PlayerLogic::Ready);
        // The title set from the route is only a placeholder: once the stream is ready, the
        // logic's title has replaced it.
        QCOMPARE(driver.pageTitle(), logic.title());
        QVERIFY(driver.controller()->isPlaying());
        // std::get throws unless the state holds PlayerReady; the check of kind() above ends the
        // test before that can happen.
        QCOMPARE(driver.record().tokenTwo, std::get<PlayerReady>(logic.state()).stream.tokenTwo);

        // Watch-time reports go out while playing.
        const QString viewtime = "/viewtime/" + driver.record().tokenTwo;
        QTRY_VERIFY_WITH_TIMEOUT(service.requestsTo(viewtime).size() >= 2, 10000);
        QVERIFY(serviceEvents(service, "viewtime").size() >= 2);

        // Every media request carried the three stream headers (the service refuses others).
        const QJsonArray media = service.requestsTo("/khoa-hoc/stream/");
        // Also keeps the loop below from passing on an empty list.
        QVERIFY(media.size() >= 2);
        for (const QJsonValue &entry : media) {
            const QJsonObject headers = entry.toObject().value("headers").toObject();
            QVERIFY(headers.value("cookie").toString().contains("PHPSESSID="));
            QVERIFY(headers.value("referer").toString().startsWith(service.webBase() + "/khoa-hoc/KH01/V1111/"));
            QVERIFY(headers.value("user-agent").toString().endsWith("ZXRMobile/1.0"));
        }
        QVERIFY(serviceEvents(service, "media-refused").isEmpty());
        const QJsonArray tkx = serviceEvents(service, "x-tkx");
        QVERIFY(!tkx.isEmpty());
        QCOMPARE(tkx.last().toObject().value("result").toString(), "valid");

        // Paused: no timer, no reports.
        runTask(driver.controller()->pause());
        // The count below is taken only after the timer has stopped; taken earlier, it could miss
        // a report that was still to come.
        QTRY_VERIFY_WITH_TIMEOUT(!driver.isWatchTimeRunning(), 5000);
        const qsizetype reported = service.requestsTo(viewtime).size();
        // Two and a half intervals of 400 ms: a timer that was still running would have added
        // reports by now.
        QTest::qWait(1000);
        QCOMPARE(service.requestsTo(viewtime).size(), reported);
        runTask(driver.controller()->play());
        QTRY_VERIFY_WITH_TIMEOUT(driver.isWatchTimeRunning(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(service.requestsTo(viewtime).size() > reported, 5000);
    }

    void endOfVideoReportedOncePerStream()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        PlayerStreamController driver(quietBuildController(), nullptr, nullptr);
        driver.setUserId("101");
        driver.setLogic(&logic);
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(driver.isOpened(), 30000);

        const auto duration = driver.controller()->duration();
        // Makes sure that the seek to 4 s before the end is a real jump forward, past the first 6
        // s.
        QVERIFY(duration > 10s);
        runTask(driver.controller()->seekTo(duration - 4s));
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/video-ended/KH01/V1111").size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!driver.controller()->isPlaying(), 10000); // reached the end
        // The wait above passes as soon as one report is there. Counting again after playback has
        // stopped catches a second one sent on the way to the end.
        QCOMPARE(service.requestsTo("/video-ended/KH01/V1111").size(), 1);
        QVERIFY(driver.record().endReported);
    }

    void kickedWatchTimeAnswerEndsPlayback()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        PlayerStreamController driver(quietBuildController(), nullptr, nullptr);
        driver.setUserId("101");
        driver.setWatchTimeInterval(300ms);
        driver.setLogic(&logic);
        QSignalSpy kicked(&driver, &PlayerStreamController::kickDetected);
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(driver.isOpened(), 30000);

        // Staged only once the stream is open, so it is a watch-time report, sent every 300 ms,
        // that meets the kick and not the loading.
        service.control("kick", {{"userName", "hocvien1"}});
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Failed && logic.kicked(), 10000);
        // A kick is final for this session: the user has to sign in again, and a retry is not
        // offered.
        QVERIFY(logic.needsSignIn() && !logic.canRetry());
        QCOMPARE(logic.message(), "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại");
        // The signal may come slightly after the state changes, hence the wait. It also guarantees
        // an entry for first() on the next line.
        QTRY_COMPARE_WITH_TIMEOUT(kicked.size(), 1, 2000);
        QCOMPARE(kicked.first().first().toString(), logic.message());
        QVERIFY(!driver.isWatchTimeRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!driver.controller()->isPlaying(), 5000);
    }

    void threePlaybackFailuresThenGiveUp()
    {
        // Every playlist request fails, so no open ever gets its duration.
        service.control("fault", {{"path", "/khoa-hoc/stream/"}, {"kind", "status"}, {"status", 404}, {"times", 0}});
        PlayerLogic logic(fixture->get<PlayerRepository>());
        // With 1500 ms in place of the usual 20 s limit, four opens that run out of time cost
        // about 6 s and not 80 s.
        PlayerStreamController driver(quietBuildController(1500ms), nullptr, nullptr);
        driver.setUserId("101");
        driver.setLogic(&logic);
        logic.loadVideo("101", "KH01", "V1111", "");

        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Failed, 60000);
        QCOMPARE(logic.retryCount(), 3);
        QVERIFY(!logic.canRetry() && !logic.needsSignIn() && !logic.kicked());
        // One first load plus three reloads makes four.
        QCOMPARE(service.requestsTo("/token-video-one").size(), 4); // each reload fetched a new token
        QVERIFY(!driver.isOpened());

        // Asking again after giving up changes nothing: the final message stays and a retry is
        // still refused.
        logic.retryLoad();
        QCOMPARE(logic.message(), "Không phát được video sau 3 lần thử. Kiểm tra mạng hoặc thử lại sau.");
        QVERIFY(!logic.canRetry());
    }

    // A playlist answering 503: each open fails as soon as the backend gives up the stream, so the panel
    // comes after the three reloads within seconds (with the real 20-s limit), and the video plays
    // once the service is back.
    void refusedStreamFailsFastThenPlaysAfterRecovery()
    {
        service.control("fault", {{"path", "/khoa-hoc/stream/"}, {"kind", "status"}, {"status", 503}, {"times", 0}});
        PlayerLogic logic(fixture->get<PlayerRepository>());
        PlayerStreamController driver(quietBuildController(), nullptr, nullptr);
        driver.setUserId("101");
        driver.setLogic(&logic);
        driver.selectVideo("KH01", "V1111", "");
        // A single open that ran into the 20 s limit would already overrun these 10 s, so passing
        // shows that the backend's error ended the opens.
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Failed, 10000);
        QCOMPARE(service.requestsTo("/token-video-one").size(), 4);
        QVERIFY(!driver.isOpened());

        // The service is back: the one staged answer below replaces the refusal and then expires.
        service.control("fault", {{"path", "/khoa-hoc/stream/"}, {"kind", "slow"}, {"delayMs", 0}, {"times", 1}});
        // Choosing the same video again does load it, because the logic has failed and the video
        // is not playing.
        driver.selectVideo("KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(driver.isOpened() && driver.controller()->isPlaying(), 30000);
        // Once it has really played on, the reloads are available again.
        QTRY_COMPARE_WITH_TIMEOUT(logic.retryCount(), 0, 10000);
    }

    void closingDisposesTheController()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        // On the heap, so that the test can destroy it while the logic lives on.
        auto *driver = new PlayerStreamController(quietBuildController(), nullptr, nullptr);
        driver->setUserId("101");
        driver->setLogic(&logic);
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(driver->isOpened(), 30000);
        // A QPointer turns null when its object is destroyed, so it can be watched after the
        // driver is gone.
        QPointer<AdaptiveVideoController> controller = driver->controller();
        delete driver; // the page went away
        QTRY_VERIFY_WITH_TIMEOUT(!controller, 5000);
        // Later states reach nobody.
        logic.loadVideo("101", "KH01", "V1112", "");
        // The load must still complete with no driver attached.
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
    }

private:
    FakeService service;
    // Optional, so cleanup can destroy it between tests; declared after the service, so it never
    // outlives it.
    std::optional<PlayerFixture> fixture;
};

// A QCoreApplication is enough, as no window is made. The moc file is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPlayerStreamController)
#include "tst_player_stream_controller.moc"
