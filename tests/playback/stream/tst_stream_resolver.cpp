// Pre-play checks and stream resolution against the fake service over loopback.
#include "playback/player_fixture.h"

#include "backend/session_kicked_error.h"
#include "backend/transport_error.h"
#include "backend/web_session_error.h"
#include "playback/stream/play_blocked_error.h"
#include "playback/stream/stream_page_rules.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<PrePlayBlockReason>)

namespace {

// The failure a task ends with: its type's role and its text.
enum class Failure { none, playBlocked, webSession, sessionKicked, streamToken, transport, other };

// Runs the task to its end and turns the exception it throws into a kind and a text the tests can
// compare. The handlers are tried from top to bottom, so std::exception has to stay last: above
// the others it would catch any of them that derive from it and report them as "other". A result
// is dropped; a run without an exception gives Failure::none and an empty text.
template<class T>
std::pair<Failure, QString> failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
        return {Failure::none, {}};
    } catch (const PlayBlockedError &e) {
        return {Failure::playBlocked, e.text()};
    } catch (const WebSessionError &e) {
        return {Failure::webSession, e.text()};
    } catch (const SessionKickedError &e) {
        return {Failure::sessionKicked, e.text()};
    } catch (const StreamTokenError &e) {
        return {Failure::streamToken, e.text()};
    } catch (const TransportError &e) {
        return {Failure::transport, e.text()};
    } catch (const std::exception &e) {
        return {Failure::other, QString::fromUtf8(e.what())};
    }
}

// The path stops at the slash after the video id, because the play token that follows it in the
// page address isn't known to the caller. Each match overwrites the one before, so the latest
// request is returned. With no match the object is empty, and reading a header from it gives an
// empty string.
QJsonObject pageRequest(FakeService &service, const QString &courseId, const QString &videoId)
{
    QJsonObject found;
    for (const QJsonValue &entry : service.requestsTo(QStringLiteral("/khoa-hoc/") + courseId + u'/' + videoId + u'/'))
        found = entry.toObject();
    return found;
}

// Shared by the two refusals that arrive with status 200 but carry no usable token; status 403 has
// a text of its own.
const QString kNotLoggedIn = "token-video-one failed (not logged into web session).";

} // namespace

// One fake service lives as long as the test object, while each test gets a new signed-in fixture.
// Tests steer the service through control() and read back its request log, so they check both what
// the player code returns and which requests it made to get there.
class TestStreamResolver : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the reset removes what the previous test set up before the new fixture
    // signs in, and the log is cleared last. Were it cleared before signIn(), the sign-in requests
    // would be counted in the exact log sizes that the tests below expect.
    void init()
    {
        QVERIFY(service.isRunning());
        service.control("reset");
        fixture.emplace(service);
        fixture->signIn();
        service.clearLog();
    }
    void cleanup() { fixture.reset(); }

    void checksRunInOrderAndAllow()
    {
        PlayAccessChecker checker(fixture->get<AuthApi>(), fixture->get<PlaybackApi>());
        QCOMPARE(failureOf(checker.checkPrePlay("101", "KH01", "V1111")).first, Failure::none);
        QStringList paths;
        for (const QJsonValue &entry : service.requestLog())
            paths << entry.toObject().value("path").toString();
        // Comparing the whole list pins the order of the four checks and shows that an allowed
        // video causes no further request. The log is read before fetchLocation() runs, so that
        // call has no part in it.
        QCOMPARE(paths, (QStringList{"/ostrevan/api/users/status/101", "/ostrevan/api/courses/checkPause/KH01",
                                     "/ostrevan/api/courses/videoinvalid/101/KH01/V1111",
                                     "/ostrevan/api/courses/KH01/101"}));
        const VideoLocation location = runTask(checker.fetchLocation("V1111"));
        QVERIFY(!location.name.isEmpty());
    }

    // An empty control name means that the service's ordinary data already causes the block, and
    // checksBlock() then sends no control call.
    void checksBlock_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("message");
        // KH03 is also the course that the next row finds paused, so this row shows that the lock
        // takes precedence when more than one reason applies.
        QTest::newRow("locked, every answer fetched")
            << "lock" << QJsonObject{{"userName", "hocvien1"}, {"locked", true}} << "KH03" << "nope"
            << "Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại.";
        QTest::newRow("paused") << "" << QJsonObject{} << "KH03" << "V3111"
                                << "Khóa học đang tạm dừng cập nhật nội dung. Vui lòng quay lại sau.";
        QTest::newRow("not in course") << "" << QJsonObject{} << "KH01" << "V9999"
                                       << "Video không thuộc khóa học. Vui lòng chọn lại từ danh sách bài.";
        QTest::newRow("no views") << "views" << QJsonObject{{"courseId", "KH01"}, {"views", 0}} << "KH01" << "V1111"
                                  << "Bạn đã hết lượt xem khóa học này.";
    }
    void checksBlock()
    {
        QFETCH(QString, control);
        QFETCH(QJsonObject, body);
        QFETCH(QString, courseId);
        QFETCH(QString, videoId);
        QFETCH(QString, message);
        if (!control.isEmpty())
            service.control(control, body);
        PlayAccessChecker checker(fixture->get<AuthApi>(), fixture->get<PlaybackApi>());
        const auto [failure, text] = failureOf(checker.checkPrePlay("101", courseId, videoId));
        QCOMPARE(failure, Failure::playBlocked);
        QCOMPARE(text, message);
        // Four requests are expected in each row, even where the first answer already blocks: the
        // checker collects the answers before it decides. A change that returns early on the first
        // reason would break this count.
        QCOMPARE(service.requestLog().size(), 4);
    }

    // A check that can't be answered is neither a pass nor a block: the transport error reaches
    // the caller. The fault hits the second check, so the log holds the user status request and
    // the failed pause request, and the other two are not sent.
    void checkTransportFailureAborts()
    {
        service.control("fault", {{"path", "/ostrevan/api/courses/checkPause/"}, {"kind", "status"}, {"status", 503}});
        PlayAccessChecker checker(fixture->get<AuthApi>(), fixture->get<PlaybackApi>());
        QCOMPARE(failureOf(checker.checkPrePlay("101", "KH01", "V1111")).first, Failure::transport);
        QCOMPARE(service.requestLog().size(), 2);
    }

    void resolvesSignedStream()
    {
        const ResolvedStream stream = runTask(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        // The token has to be 32 hexadecimal digits; the next line then expects the same token as
        // a path segment of the stream address.
        QVERIFY(QRegularExpression("^[a-fA-F0-9]{32}$").match(stream.tokenTwo).hasMatch());
        QCOMPARE(stream.streamUrl, service.webBase() + "/khoa-hoc/stream/" + stream.tokenTwo + "/vp-v1111.m3u8");
        QCOMPARE(stream.idVideoPlay, "vp-v1111");
        QCOMPARE(stream.courseId, "KH01");
        QCOMPARE(stream.videoId, "V1111");

        const QList<HeaderLine> lines = stream.headers.forRequest(QUrl(stream.streamUrl));
        // The lines are read by index below, so their order, Cookie, Referer, User-Agent, is part
        // of what is tested.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].first, "Cookie");
        QCOMPARE(lines[1].first, "Referer");
        QCOMPARE(lines[2].first, "User-Agent");
        QVERIFY(lines[0].second.contains("PHPSESSID="));
        QVERIFY(stream.headers.userAgent.endsWith("ZXRMobile/1.0"));
        const QString pagePrefix = service.webBase() + "/khoa-hoc/KH01/V1111/";
        QVERIFY(stream.headers.referer.startsWith(pagePrefix));
        QCOMPARE(QString::fromUtf8(lines[1].second), stream.headers.referer);
        // What follows the prefix is the play token: from ".../khoa-hoc/KH01/V1111/abc" this would
        // take "abc". The startsWith() check above must come first, or mid() could cut at the
        // wrong place.
        const QString playToken = stream.headers.referer.mid(pagePrefix.size());

        // The page was signed with the key of this sign-in over the ids and the play token.
        const QJsonObject page = pageRequest(service, "KH01", "V1111");
        const QJsonObject headers = page.value("headers").toObject();
        // A missing key becomes an empty string, which the size check on the next line rejects
        // before a signature is computed from it.
        const QString key = fixture->get<SessionKeyHolder>()->currentKey().value_or(QString());
        QCOMPARE(key.size(), 64);
        QCOMPARE(headers.value("x-tkx").toString(), tkxSignature(key, "101", "KH01", "V1111", playToken));
        // The two Referers differ: the play page is requested with the site root, while the stream
        // headers name the play page itself.
        QCOMPARE(headers.value("referer").toString(), service.webBase() + "/");

        // The minimum count also keeps the loop below from passing on an empty list. Overlays must
        // be sorted by start time, and equal starts are allowed.
        QVERIFY(stream.overlays.size() >= 9);
        for (qsizetype i = 1; i < stream.overlays.size(); ++i)
            QVERIFY(stream.overlays[i - 1].startSeconds <= stream.overlays[i].startSeconds);
    }

    // Each row gets the playlist name from a different place or spelling, yet the expected address
    // has one form. For V1121 it ends in "/vp-v1121.m3u8", so a name that already has its
    // extension must not get a second one.
    void playlistNameSources_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::newRow("idVideoPlay") << "V1111";
        QTest::newRow("IdVideoPlay") << "V1112";
        QTest::newRow("API name with extension") << "V1121";
        QTest::newRow("API name of blanks, page name") << "V1122";
        QTest::newRow("no API name, bare page name") << "V1211";
    }
    void playlistNameSources()
    {
        QFETCH(QString, videoId);
        const ResolvedStream stream = runTask(fixture->get<StreamResolver>()->resolveStream("KH01", videoId));
        QCOMPARE(stream.streamUrl,
                 service.webBase() + "/khoa-hoc/stream/" + stream.tokenTwo + "/vp-" + videoId.toLower() + ".m3u8");
    }

    // Losing the videoplay answer is not fatal: resolving goes on and arrives at the same playlist
    // name as in resolvesSignedStream().
    void silentVideoPlayFailure()
    {
        service.control("fault", {{"path", "/ostrevan/api/courses/videoplay/"}, {"kind", "down"}});
        const ResolvedStream stream = runTask(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        QVERIFY(stream.streamUrl.endsWith("/vp-v1111.m3u8"));
    }

    void rejectedTokenRebuildsWebSessionOnce()
    {
        // The answer has status 200, so it is the body that gets it rejected. With "times" at 1
        // the fault is used up by the first request, and the second token request gets a real
        // answer.
        service.control("fault", {{"path", "/token-video-one"}, {"kind", "status"}, {"status", 200},
                                  {"body", "'abc'"}, {"times", 1}});
        const ResolvedStream stream = runTask(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        QVERIFY(!stream.tokenTwo.isEmpty());
        QCOMPARE(service.requestsTo("/token-video-one").size(), 2);
        QVERIFY(!service.requestsTo("/dang-nhap").isEmpty()); // the bridge warmed the login page
    }

    void tokenRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << 200 << "0" << kNotLoggedIn;
        QTest::newRow("html page") << 200 << "<html><body>Đăng nhập</body></html>" << kNotLoggedIn;
        QTest::newRow("403") << 403 << "" 
                             << "Không có quyền lấy token phát (403 Forbidden). Phiên web hết hạn — đăng nhập lại.";
    }
    void tokenRefusals()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        // Here "times" is 0 and the fault stays in place, so the retry meets the same answer as
        // the first attempt.
        service.control("fault", {{"path", "/token-video-one"}, {"kind", "status"}, {"status", status},
                                  {"body", body}, {"times", 0}});
        const auto [failure, text] = failureOf(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        QCOMPARE(failure, Failure::webSession);
        QCOMPARE(text, message);
        // Two requests mean one attempt and one retry; a refusal that persists must not loop. The
        // play page is then never requested, as there is no token to open it with.
        QCOMPARE(service.requestsTo("/token-video-one").size(), 2);
        QVERIFY(service.requestsTo("/khoa-hoc/KH01/").isEmpty());
    }

    // A missing key does not stop the stream from resolving: the page request simply goes out
    // without the x-tkx header.
    void withoutSigningKeyNoSignature()
    {
        fixture->get<SessionKeyHolder>()->forget();
        runTask(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        QVERIFY(!pageRequest(service, "KH01", "V1111").value("headers").toObject().contains("x-tkx"));
    }

    // A kicked session must surface as its own failure before a token is requested, unlike a
    // refused token, which is retried.
    void kickedSessionStopsAtOnce()
    {
        service.control("kick", {{"userName", "hocvien1"}});
        const auto [failure, text] = failureOf(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        QCOMPARE(failure, Failure::sessionKicked);
        QVERIFY(service.requestsTo("/token-video-one").isEmpty());
    }

    // The takeover rows end as a kicked session and the block rows as a web session error. Where a
    // page holds both takeover phrases, the text of the first row wins; the second row's text
    // appears when its phrase stands alone.
    void pageRefusals_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("takeover, both phrases")
            << "takeover" << QJsonObject{{"enabled", true}, {"variant", "both"}} << int(Failure::sessionKicked)
            << "Tài khoản đã đăng nhập trên thiết bị khác. Đăng nhập lại trên máy này để tiếp tục xem.";
        QTest::newRow("takeover, sneaky use only")
            << "takeover" << QJsonObject{{"enabled", true}, {"variant", "lenlut"}} << int(Failure::sessionKicked)
            << "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại";
        QTest::newRow("mobile block") << "block" << QJsonObject{{"phrase", "mobile"}} << int(Failure::webSession)
                                      << "Máy chủ chặn phát trên luồng mobile (Mobile Mode website). Cần device "
                                         "binding native hoặc xem trên PC / tài khoản được cấp Mobile Mode.";
        QTest::newRow("security") << "block" << QJsonObject{{"phrase", "security"}} << int(Failure::webSession)
                                  << "Play page redirected to security";
        QTest::newRow("forbidden") << "block" << QJsonObject{{"phrase", "forbidden"}} << int(Failure::webSession)
                                   << "Không có quyền mở trang phát video (403). Token/phiên có thể đã hết hạn — "
                                      "thử lại hoặc đăng nhập lại.";
    }
    void pageRefusals()
    {
        QFETCH(QString, control);
        QFETCH(QJsonObject, body);
        QFETCH(int, failure);
        QFETCH(QString, message);
        service.control(control, body);
        const auto [got, text] = failureOf(fixture->get<StreamResolver>()->resolveStream("KH01", "V1111"));
        QCOMPARE(int(got), failure);
        QCOMPARE(text, message);
    }

    // V9999 is the video that the pre-play checks report as not in KH01. The resolver doesn't
    // repeat those checks, so the failure here is the absent stream token and not a play block.
    void pageWithoutStreamToken()
    {
        const auto [failure, text] = failureOf(fixture->get<StreamResolver>()->resolveStream("KH01", "V9999"));
        QCOMPARE(failure, Failure::streamToken);
        QCOMPARE(text, kNoStreamTokenMessage);
    }

private:
    // Declared before the fixture, which is built on it: members are destroyed in reverse order,
    // so the service outlives the fixture.
    FakeService service;
    std::optional<PlayerFixture> fixture;
};

// Gives the tests a QCoreApplication, whose event loop the network calls need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestStreamResolver)
#include "tst_stream_resolver.moc"
