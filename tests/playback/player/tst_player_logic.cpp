// The player's state holder against the fake service (no video): load outcomes, counters, seek
// policy, playback failure classification and the reports.
#include "playback/player_fixture.h"

#include "playback/player/player_logic.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Drives PlayerLogic through a real PlayerRepository against a local FakeService and checks the
// states it publishes. A test first arranges the service with control(), then calls the logic,
// waits for the state it expects, and reads the details from the state or from the requests the
// service recorded. The service is shared by all tests, so init() resets it and builds a newly
// signed-in fixture before each one. StateLog is used where the order of states matters, since
// some are replaced within the same call.
const QString kChecking = "Đang kiểm tra quyền xem...";
const QString kOpening = "Đang mở stream video...";

// Every state the holder publishes, in order.
struct StateLog {
    // The logic is the connection's context, so the connection ends with it. The lambda keeps this
    // log's address, so a log must stay where it was built.
    explicit StateLog(PlayerLogic &logic)
    {
        // Stores a copy on every signal. A seek's answer is followed at once by Ready, and a later
        // look at logic.state() would miss it.
        QObject::connect(&logic, &PlayerLogic::stateChanged, &logic, [this, &logic] { states.append(logic.state()); });
    }
    QList<PlayerState> states;
};

} // namespace

class TestPlayerLogic : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the reset comes before the sign-in so that no lock, fault or takeover
    // from an earlier test affects it, and the request log is cleared last so that sign-in traffic
    // is not counted by requestsTo().
    void init()
    {
        QVERIFY(service.isRunning());
        service.control("reset");
        // Two seeks per load, at least 400 ms apart. seekPolicy() depends on both numbers.
        fixture.emplace(service, PlaybackPolicy{2, 400ms});
        fixture->signIn();
        service.clearLog();
    }
    void cleanup() { fixture.reset(); }

    void loadPublishesCheckingOpeningReady()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        // Connected before the load starts, because the first Loading state is published inside
        // loadVideo() itself.
        StateLog log(logic);
        logic.loadVideo("101", "KH01", "V1111", "Tiêu đề từ danh sách");
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        // The size is checked before any index is used. Two Loading states with different messages
        // and one Ready are expected, and std::get throws if a state is of another kind.
        QCOMPARE(log.states.size(), 3);
        QCOMPARE(std::get<PlayerLoading>(log.states[0]).message, kChecking);
        QCOMPARE(std::get<PlayerLoading>(log.states[1]).message, kOpening);
        // Refers into the log's list, so it is valid only while no further state is appended.
        const auto &ready = std::get<PlayerReady>(log.states[2]);
        QCOMPARE(ready.courseId, "KH01");
        QCOMPARE(ready.videoId, "V1111");
        QVERIFY(ready.canSeek);
        QVERIFY(logic.location().has_value());
        QCOMPARE(ready.title, logic.location()->name); // the service's name wins over the listed title
        QVERIFY(!ready.title.isEmpty());
        QVERIFY(logic.streamUrl().endsWith("/vp-v1111.m3u8"));
        QVERIFY(!logic.overlays().isEmpty());
    }

    void locationFailureKeepsTitle()
    {
        // Only the location lookup is spoiled. The stream is requested separately, so the load
        // still reaches Ready, with the title from the caller in place of the service's name.
        service.control("fault", {{"path", "/ostrevan/api/courses/location/video/"}, {"kind", "garbage"}});
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", "KH01", "V1111", "Tiêu đề từ danh sách");
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        QCOMPARE(logic.title(), "Tiêu đề từ danh sách");
        QVERIFY(!logic.location().has_value());
    }

    // Blocked means neither signing in nor retrying helps: the account is locked or the views are
    // used up. Failed offers a way on: needsSignIn for a takeover or a forbidden page, canRetry
    // for a server that is down. The kicked and accountLocked flags single out one cause each.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("needsSignIn");
        QTest::addColumn<bool>("canRetry");
        QTest::addColumn<bool>("kicked");
        QTest::addColumn<bool>("accountLocked");
        QTest::newRow("locked") << "lock" << QJsonObject{{"userName", "hocvien1"}, {"locked", true}} << "KH01"
                                << int(PlayerLogic::Blocked) << "Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại."
                                << false << false << false << true;
        QTest::newRow("no views") << "views" << QJsonObject{{"courseId", "KH01"}, {"views", 0}} << "KH01"
                                  << int(PlayerLogic::Blocked)
                                  << "Bạn đã hết lượt xem khóa học này." << false << false << false << false;
        QTest::newRow("kicked") << "kick" << QJsonObject{{"userName", "hocvien1"}} << "KH01"
                                << int(PlayerLogic::Failed)
                                << "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại" << true
                                << false << true << false;
        QTest::newRow("player page forbidden")
            << "block" << QJsonObject{{"phrase", "forbidden"}} << "KH01" << int(PlayerLogic::Failed)
            << "Không có quyền phát video (403). Phiên đăng nhập có thể hết hạn — đăng nhập lại hoặc thử lại." << true
            << false << false << false;
        // The empty message means that the exact text is not compared; loadFailures() still
        // requires some text to be shown.
        QTest::newRow("server down") << "fault" << QJsonObject{{"path", "/token-video-one"}, {"kind", "down"}}
                                     << "KH01" << int(PlayerLogic::Failed) << "" << false << true << false << false;
    }
    void loadFailures()
    {
        QFETCH(QString, control);
        QFETCH(QJsonObject, body);
        QFETCH(QString, courseId);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, needsSignIn);
        QFETCH(bool, canRetry);
        QFETCH(bool, kicked);
        QFETCH(bool, accountLocked);
        if (!control.isEmpty())
            service.control(control, body);
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", courseId, "V1111", "");
        // Waits for either final kind and compares afterwards, so a wrong outcome is reported as a
        // mismatch at once and not as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Failed || logic.kind() == PlayerLogic::Blocked, 20000);
        QCOMPARE(int(logic.kind()), kind);
        if (!message.isEmpty())
            QCOMPARE(logic.message(), message);
        QVERIFY(!logic.message().isEmpty());
        QCOMPARE(logic.needsSignIn(), needsSignIn);
        QCOMPARE(logic.canRetry(), canRetry);
        QCOMPARE(logic.kicked(), kicked);
        QCOMPARE(logic.accountLocked(), accountLocked);
    }

    void retryCountersAndContext()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        // Nothing has been loaded yet, so there is no video to reload. The call fails at once and
        // offers neither a retry nor a sign-in.
        logic.retryLoad();
        QCOMPARE(logic.kind(), PlayerLogic::Failed);
        QCOMPARE(logic.message(), "Thiếu ngữ cảnh phát video");
        QVERIFY(!logic.canRetry() && !logic.needsSignIn() && !logic.kicked());

        logic.loadVideo("101", "KH01", "V1111", "");
        // Retries are counted when they are requested, not when they finish, so two calls in a row
        // give 2 although no load has completed.
        logic.retryLoad();
        logic.retryLoad();
        QCOMPARE(logic.retryCount(), 2);
        logic.loadVideo("101", "KH01", "V1111", ""); // the same video keeps the counter
        QCOMPARE(logic.retryCount(), 2);
        logic.retryLoad();
        QCOMPARE(logic.retryCount(), 3);
        // The third retry was still accepted; this fourth one is over the limit and fails inside
        // the call, without a new load.
        logic.retryLoad();
        QCOMPARE(logic.kind(), PlayerLogic::Failed);
        QCOMPARE(logic.message(), "Không phát được video sau 3 lần thử. Kiểm tra mạng hoặc thử lại sau.");
        QVERIFY(!logic.canRetry());
        logic.loadVideo("101", "KH01", "V1112", ""); // another video starts over
        QCOMPARE(logic.retryCount(), 0);
        // Only the last load publishes: the superseded ones end silently.
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        QCOMPARE(logic.videoId(), "V1112");
        // Leaves time for late answers to the abandoned V1111 loads, which must not replace V1112.
        QTest::qWait(300);
        QCOMPARE(logic.videoId(), "V1112");
    }

    // The failure is judged by its text. An ordinary playback error reloads and uses up one retry,
    // a 403 asks for a new sign-in, and a missing player library or plug-in gives up, since
    // loading again cannot supply it.
    void playbackFailureClassification_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retries");
        QTest::addColumn<bool>("needsSignIn");
        QTest::newRow("network") << "Video output did not render its first frame within 0:00:20.000000." << true
                                 << false;
        QTest::newRow("http 403") << "ffmpeg: HTTP error 403 Forbidden" << false << true;
        QTest::newRow("libmpv missing") << "LibmpvVideoBackend not initialized: no libmpv" << false << false;
        QTest::newRow("plug-in missing") << "MissingPluginException(No implementation found)" << false << false;
    }
    void playbackFailureClassification()
    {
        QFETCH(QString, text);
        QFETCH(bool, retries);
        QFETCH(bool, needsSignIn);
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        logic.playbackFailed(text);
        if (retries) {
            // Checked without waiting: the reload starts inside playbackFailed(), so the state is
            // already Loading and the counter already 1.
            QCOMPARE(logic.kind(), PlayerLogic::Loading);
            QCOMPARE(logic.retryCount(), 1);
        } else {
            QCOMPARE(logic.kind(), PlayerLogic::Failed);
            QCOMPARE(logic.needsSignIn(), needsSignIn);
            QVERIFY(!logic.canRetry());
            QVERIFY(!logic.kicked());
            QCOMPARE(logic.retryCount(), 0);
        }
    }

    // A backend names the address it failed on; the address holds the stream token (or, through
    // the local relay, the relay's secret). The page's message keeps neither, the developer log
    // keeps the address masked.
    void failureShowsNoAddress_data()
    {
        // The placeholders are filled during the test, because every load brings a new token.
        QTest::addColumn<QString>("pattern"); // the backend's text around the stream's {address} or {path}
        QTest::addColumn<QString>("shown");
        QTest::newRow("libmpv") << "Failed to open {address}." << "Failed to open.";
        // The relay's address has its own host, port and first path segment, followed by the
        // stream's path. The whole of it has to go, not just the part that equals the stream's
        // address.
        QTest::newRow("libmpv through the relay") << "Failed to open http://127.0.0.1:41234/Zr4Al1JuNt4GmK7q{path}."
                                                  << "Failed to open.";
        // The words on both sides of the address are kept, and the space before it goes too, so
        // the colon follows "read" directly.
        QTest::newRow("platform") << "PlatformVideoPlayerError: Could not read {address}: Internal data stream error."
                                  << "PlatformVideoPlayerError: Could not read: Internal data stream error.";
    }
    void failureShowsNoAddress()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, shown);
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", "KH01", "V1111", "");
        LogCapture log;
        QString text;
        QStringList secrets;
        // Each failure reloads with fresh tokens until the retries are used up; the last one shows.
        for (int attempt = 0; attempt <= PlaybackPolicy::maxLoadRetries; ++attempt) {
            // Each playbackFailed() but the last moves to Loading before it returns, so this wait
            // cannot be satisfied by the previous Ready and the next pass reads the new stream
            // address.
            QTRY_VERIFY2_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready,
                                      qPrintable(QStringLiteral("attempt %1: state %2, %3").arg(attempt).arg(int(logic.kind())).arg(logic.message())),
                                      15000);
            const QUrl stream(logic.streamUrl());
            // Takes the last path segment but one, the folder that holds the playlist: in
            // /a/b/list.m3u8 that is b.
            const QString token = stream.path().section('/', -2, -2);
            // Guards the choice of segment. If the path were laid out differently, the later
            // checks would search for the wrong text and pass without proving anything.
            QCOMPARE(token.size(), 32);
            secrets << token;
            text = QString(pattern).replace("{address}", stream.toString()).replace("{path}", stream.path());
            logic.playbackFailed(text);
        }
        QCOMPARE(logic.kind(), PlayerLogic::Failed);
        QCOMPARE(logic.message(), shown);
        // Added for every row; in the rows without the relay it does not occur in the text, so the
        // check holds there trivially.
        secrets << QStringLiteral("Zr4Al1JuNt4GmK7q");
        const QStringList lines = log.linesStartingWith("PlayerLogic: playback failed: ");
        // One line for each failure, including the last, which ends in Failed instead of a reload.
        QCOMPARE(lines.size(), PlaybackPolicy::maxLoadRetries + 1);
        for (const QString &secret : std::as_const(secrets)) {
            QVERIFY2(!logic.message().contains(secret), qPrintable(logic.message()));
            for (const QString &line : lines)
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
        // The address must be masked, not dropped: host and port are still readable, and a length
        // mark stands in place of the hidden part.
        QVERIFY2(lines.last().contains("://127.0.0.1:") && lines.last().contains("…[len="), qPrintable(lines.last()));
    }

    void seekPolicy()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        // Created after Ready, so index 0 is the first seek's answer. Each request then adds two
        // states, the answer and a new Ready.
        StateLog log(logic);
        // The times are passed in, so the 400 ms gap and the later jumps are tested without
        // sleeping.
        const auto t0 = PlaybackPolicy::Clock::now();

        logic.seekRequested(5000ms, t0);
        QCOMPARE(log.states.size(), 2);
        QCOMPARE(std::get<PlayerSeekAllowed>(log.states[0]).target, 5000ms);
        QVERIFY(std::get<PlayerReady>(log.states[1]).canSeek);

        // One millisecond short of the gap. The refusal leaves canSeek true, because one of the
        // two seeks is still unused.
        logic.seekRequested(6000ms, t0 + 399ms);
        QCOMPARE(log.states.size(), 4);
        QCOMPARE(std::get<PlayerSeekDenied>(log.states[2]).message, "Tua quá nhanh. Chờ một chút rồi thử lại.");
        QVERIFY(std::get<PlayerReady>(log.states[3]).canSeek);

        // 401 ms after the accepted seek but 2 ms after the refused one. It is allowed because
        // only accepted seeks restart the gap; being the second of two, it also turns canSeek off.
        logic.seekRequested(7000ms, t0 + 401ms); // refusals do not move the last seek time
        QCOMPARE(std::get<PlayerSeekAllowed>(log.states[4]).target, 7000ms);
        QVERIFY(!std::get<PlayerReady>(log.states[5]).canSeek);
        QCOMPARE(logic.seekCount(), 2);

        // Far beyond the gap, so this refusal comes from the count alone, and its message names
        // the limit.
        logic.seekRequested(8000ms, t0 + 5s);
        QCOMPARE(std::get<PlayerSeekDenied>(log.states[6]).message,
                 "Đã đạt giới hạn tua video (2). Xem tuần tự hoặc mở lại bài.");
        QVERIFY(!std::get<PlayerReady>(log.states[7]).canSeek);

        // A reload gives the allowance back; seeks outside Ready are dropped.
        logic.retryLoad();
        QCOMPARE(logic.kind(), PlayerLogic::Loading);
        // While loading there is not even a refusal: the state stays Loading and the request is
        // not kept for later.
        logic.seekRequested(1000ms, t0 + 10s);
        QCOMPARE(logic.kind(), PlayerLogic::Loading);
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        QCOMPARE(logic.seekCount(), 0);
        QVERIFY(logic.canSeek());
    }

    void reports()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        // Copied out of the state, because the state it comes from may be replaced while the
        // reports run.
        const QString tokenTwo = std::get<PlayerReady>(logic.state()).stream.tokenTwo;

        // The reports return before their requests arrive, so the service's log is polled for them
        // below.
        logic.reportWatchTime(tokenTwo);
        logic.videoEnded();
        logic.overlayClicked("V1111", "ov-1");
        // Without a video id no request is sent, which is why exactly one click is expected in
        // both the request log and the events.
        logic.overlayClicked("", "ov-1"); // nothing to report
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/video-overlay-click").size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/viewtime/" + tokenTwo).size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/video-ended/KH01/V1111").size(), 1, 5000);
        const QJsonObject click = service.requestsTo("/video-overlay-click").first().toObject();
        QCOMPARE(click.value("headers").toObject().value("content-type").toString(),
                 "application/x-www-form-urlencoded");
        // The request log shows what was sent; the events show what the service read from the form
        // body, so both ids are checked there.
        const QJsonArray clicks = serviceEvents(service, "overlay-click");
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0].toObject().value("idVideo").toString(), "V1111");
        QCOMPARE(clicks[0].toObject().value("idOverlay").toString(), "ov-1");
        QCOMPARE(logic.kind(), PlayerLogic::Ready);

        // A failed end report changes nothing; a taken-over session in the watch-time answer does.
        service.control("fault", {{"path", "/video-ended/"}, {"kind", "down"}});
        logic.videoEnded();
        // A state that must stay the same cannot be polled for, so the test gives the failed
        // answer time to arrive and then looks.
        QTest::qWait(200);
        QCOMPARE(logic.kind(), PlayerLogic::Ready);
        service.control("kick", {{"userName", "hocvien1"}});
        // The takeover is learnt from the answer to this report. It ends playback with the same
        // message and flags as a takeover found while loading.
        logic.reportWatchTime(tokenTwo);
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Failed, 5000);
        QVERIFY(logic.kicked() && logic.needsSignIn() && !logic.canRetry());
        QCOMPARE(logic.message(), "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại");
    }

    void watchTimeServerErrorIsIgnored()
    {
        PlayerLogic logic(fixture->get<PlayerRepository>());
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(logic.kind() == PlayerLogic::Ready, 15000);
        service.control("fault", {{"path", "/viewtime/"}, {"kind", "status"}, {"status", 502}});
        logic.reportWatchTime(std::get<PlayerReady>(logic.state()).stream.tokenTwo);
        // Waits until the request has reached the service before the short pause, so that Ready is
        // checked after the 502 could be handled and not before anything was sent.
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo("/viewtime/").size(), 1, 5000);
        QTest::qWait(200);
        QCOMPARE(logic.kind(), PlayerLogic::Ready);
    }

private:
    // Declared before the fixture that is built on it: members are destroyed in reverse order, so
    // the service outlives the fixture.
    FakeService service;
    std::optional<PlayerFixture> fixture;
};

// Runs on a QCoreApplication: the network traffic and timers need an event loop, but no display.
QTEST_GUILESS_MAIN(TestPlayerLogic)
#include "tst_player_logic.moc"
