// Player: the pre-play checks, the play token, the lesson player page (stream token, overlays,
// takeover and block pages, X-Tkx check), the playlist name and location, and the reports.
#include "domain_routes.h"
#include "fake_state.h"
#include "route_helpers.h"

#include <QMessageAuthenticationCode>

using namespace fake;

namespace {

QString api(const char *path)
{
    return QString::fromLatin1(kApi) + QLatin1String(path);
}

// Both pointers are set or both are null, so testing `video` is enough. They point into FakeData
// and hold only while its lock is held.
struct VideoPlace
{
    const FakeCourse *course = nullptr;
    const FakeVideo *video = nullptr;
};

// Searches the courses in list order; if two of them held the same video id, the first would win.
VideoPlace findVideo(FakeData &data, const QString &videoId)
{
    for (const FakeCourse &c : data.courses)
        if (const FakeVideo *v = c.findVideo(videoId))
            return {&c, v};
    return {};
}

// Escapes the title only. The body is inserted as it is, so callers must escape any catalogue text
// they put into it.
QString pageShell(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>")
        + htmlEscape(title) + QStringLiteral(" - ZXR Study</title></head><body>") + body + QStringLiteral("</body></html>");
}

// "both" has no branch of its own: it, like any other value, falls to the last text, which joins
// the sharing accusation with the notice about another device.
QString takeoverPage(const QString &variant)
{
    QString text;
    if (variant == QLatin1String("lenlut"))
        text = QStringLiteral("Phát hiện bạn đang lén lút dùng tài khoản của người khác! Vui lòng liên hệ quản trị viên.");
    else if (variant == QLatin1String("other-device"))
        text = QStringLiteral("Tài khoản của bạn đã đăng nhập trên thiết bị khác. Phiên xem video này đã kết thúc.");
    else
        text = QStringLiteral("Phát hiện bạn đang lén lút dùng tài khoản của người khác! Tài khoản này vừa đăng nhập trên thiết bị khác.");
    return pageShell(QStringLiteral("Cảnh báo"), QStringLiteral("<div class=\"alert alert-danger\"><h2>Cảnh báo bảo mật</h2><p>")
                                                    + text + QStringLiteral("</p><a href=\"/dang-nhap\">Đăng nhập lại</a></div>"));
}

// Answers the "mobile" block switch and also a refused X-Tkx header, so a client cannot tell the
// two apart from the page; the event log can.
QString mobileBlockPage()
{
    return pageShell(QStringLiteral("Thông báo"),
                     QStringLiteral("<div class=\"notice\"><h2>Thông báo</h2><p>Chức năng xem video trên phiên bản mobile đang được phát triển. "
                                    "Vui lòng xem bài giảng trên máy tính (PC) hoặc liên hệ hỗ trợ để được cấp Mobile Mode.</p>"
                                    "<p>Cảm ơn bạn đã đồng hành cùng ZXR Study.</p></div>"));
}

// Sends the browser on by a meta refresh in the page instead of a redirect status, so a client
// that only follows Location headers stays here.
QString securityPage()
{
    return QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0;url=/security\"></head>"
                          "<body><a href=\"/security\">Xác minh bảo mật</a></body></html>");
}

QString forbiddenPage()
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>403 Forbidden</title></head><body><h1>Forbidden</h1>"
                          "<p>You don't have permission to access this resource.</p></body></html>");
}

QString playerPage(const FakeCourse &course, const FakeVideo &video, const QString &tokenTwo)
{
    // For token T and idVideoPlay "abc" this gives "/khoa-hoc/stream/T/abc.m3u8", or
    // "/khoa-hoc/stream/T/abc" with pageBareName. The media route answers only the first form, so
    // a client that reads the bare name has to add the extension.
    const QString playlist = QStringLiteral("/khoa-hoc/stream/") + tokenTwo + QLatin1Char('/') + video.idVideoPlay
        + (video.pageBareName ? QString() : QStringLiteral(".m3u8"));
    // The JSON goes into a double-quoted attribute, where its own quotes would end the value early
    // if they were not escaped. A reader must undo the HTML escaping before parsing it.
    const QString overlays = htmlEscape(QString::fromUtf8(QJsonDocument(video.overlays).toJson(QJsonDocument::Compact)));
    QString body = QStringLiteral("<header><a href=\"/khoa-hoc\">Khóa học của tôi</a> / ") + htmlEscape(course.name)
        + QStringLiteral("</header><main class=\"lesson\"><h1>") + htmlEscape(video.name) + QStringLiteral("</h1>")
        + QStringLiteral("<div class=\"player-wrap\"><video id=\"zxr-player\" controls playsinline data-video=\"") + htmlEscape(video.id)
        + QStringLiteral("\" data-zxr-overlays=\"") + overlays + QStringLiteral("\"></video></div>")
        + QStringLiteral("<script>var src = \"") + playlist + QStringLiteral("\";"
                         "if (window.Hls && Hls.isSupported()) { var hls = new Hls(); hls.loadSource(src); "
                         "hls.attachMedia(document.getElementById('zxr-player')); } "
                         "else { document.getElementById('zxr-player').src = src; }</script>")
        + QStringLiteral("<p class=\"hint\">Video được bảo vệ bản quyền. Không chia sẻ tài khoản.</p></main>");
    return pageShell(video.name, body);
}

// HMAC-SHA256 in lower-case hex over five fields joined by line feeds, with none after the last:
// "v1", account, course, video, play token. The client must use the same order and the ids just as
// they stand in the page's path, since one differing character changes the whole result.
QString expectedTkx(const QString &key, const QString &idUser, const QString &courseId, const QString &videoId, const QString &playToken)
{
    const QString message = QStringList{QStringLiteral("v1"), idUser, courseId, videoId, playToken}.join(QLatin1Char('\n'));
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// These answers vary in shape on purpose of the course's or video's settings: "lower" courses send
// numbers as texts, and key names change their capitals. Clients have to accept each form. Lookups
// and the building of the answer happen under the lock; only the finished object leaves it.
void installCheckRoutes(httplib::Server &http, FakeState &state)
{
    http.Get(api("/courses/checkPause/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString courseId = match(request, 1);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeCourse *c = data.course(courseId);
            // An unknown course counts as not paused and is answered in the upper-case form.
            const bool paused = c && c->paused;
            if (c && c->keyForm == QLatin1String("lower"))
                return QJsonObject{{"pause", paused ? "1" : "0"}};
            return QJsonObject{{"Pause", paused ? 1 : 0}};
        }));
    });

    http.Get(api("/courses/videoinvalid/([^/]*)/([^/]*)/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = match(request, 1);
        const QString courseId = match(request, 2);
        const QString videoId = match(request, 3);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeAccount *account = data.accountById(idUser);
            const FakeCourse *c = data.course(courseId);
            // 1 means playable, 0 that the account or course is unknown or the account is not
            // enrolled, 2 that the course lacks the video. Enrolment is tested first, so an
            // outsider asking for a missing video gets 0, not 2.
            int result = 1;
            if (!account || !c || !account->courseIds.contains(c->id))
                result = 0;
            else if (!c->findVideo(videoId))
                result = 2;
            if (c && c->keyForm == QLatin1String("lower"))
                return QJsonObject{{"Result", QString::number(result)}};
            return QJsonObject{{"result", result}};
        }));
    });

    http.Get(api("/courses/location/video/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString videoId = match(request, 1);
        sendJson(response, state.withData([&](FakeData &data) {
            const VideoPlace place = findVideo(data, videoId);
            if (!place.video)
                return QJsonObject{};
            // This form leaves out the course id and capitalises the key, so the client gets a
            // name but no location.
            if (place.video->idAsNumber)
                return QJsonObject{{"NameVideo", place.video->name}};
            return QJsonObject{{"nameVideo", place.video->name}, {"idCourses", place.course->id}};
        }));
    });

    http.Get(api("/courses/videoplay/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString videoId = match(request, 1);
        sendJson(response, state.withData([&](FakeData &data) {
            const VideoPlace place = findVideo(data, videoId);
            if (!place.video)
                return QJsonObject{};
            const FakeVideo &v = *place.video;
            // For idVideoPlay "abc" the forms are: the key with a capital I, the value "abc.m3u8",
            // or no usable name. "none" gives an empty object for pageBareName videos and three
            // blanks for others, so a client must trim before testing for empty. Any other setting
            // gives the plain key and value.
            if (v.playKeyForm == QLatin1String("IdVideoPlay"))
                return QJsonObject{{"IdVideoPlay", v.idVideoPlay}};
            if (v.playKeyForm == QLatin1String("m3u8"))
                return QJsonObject{{"idVideoPlay", v.idVideoPlay + QStringLiteral(".m3u8")}};
            if (v.playKeyForm == QLatin1String("none"))
                return v.pageBareName ? QJsonObject{} : QJsonObject{{"idVideoPlay", "   "}};
            return QJsonObject{{"idVideoPlay", v.idVideoPlay}};
        }));
    });
}

// The two steps that lead to a stream: /token-video-one hands a signed-in session a play token,
// and the player page spends it and issues tokenTwo, the key to the media and view-time routes.
// Both steps need the same account, and a play token opens the page at most once.
void installPlayPageRoutes(httplib::Server &http, FakeState &state)
{
    http.Get("/token-video-one", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            if (!session) {
                // A visitor who is not signed in gets the bare text 0, not a JSON string, so the
                // client has to check the body.
                sendText(response, QStringLiteral("0"));
                return;
            }
            const QString token = FakeState::randomHex(20);
            data.playTokens.insert(token, FakePlayToken{session->idUser, sid});
            // The site answers with a JSON string.
            response.set_content(("\"" + token + "\"").toStdString(), "application/json; charset=utf-8");
        });
    });

    // This pattern also matches "/khoa-hoc/stream/T/abc.m3u8", with "stream" taken as the course.
    // As httplib uses the first registered match, the media route has to be installed before this
    // one on the same server.
    http.Get("/khoa-hoc/([^/]+)/([^/]+)/([^/]+)", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString courseId = match(request, 1);
        const QString videoId = match(request, 2);
        const QString playToken = match(request, 3);
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        // Kept apart from the value so that an empty header counts as "invalid" and only an absent
        // one as "missing".
        const bool tkxSent = request.has_header("X-Tkx");
        const QString tkx = qs(request.get_header_value("X-Tkx"));
        state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            if (!session) {
                redirect(response, "/dang-nhap");
                return;
            }
            // The switches and the takeover are tested before the play token is touched, so a page
            // blocked here does not use the token up. Of several switches that are set, `block`
            // wins over `takeover`.
            const FakeSwitches &switches = data.switches;
            if (switches.block == QLatin1String("forbidden"))
                return sendHtml(response, forbiddenPage(), 403);
            if (switches.block == QLatin1String("security"))
                return sendHtml(response, securityPage());
            if (switches.block == QLatin1String("mobile"))
                return sendHtml(response, mobileBlockPage());
            // A real takeover, found by sequence numbers, comes before the staged one and always
            // shows the "both" text.
            if (data.isTakenOver(*session))
                return sendHtml(response, takeoverPage(QStringLiteral("both")));
            if (!switches.takeover.isEmpty())
                return sendHtml(response, takeoverPage(switches.takeover));

            auto token = data.playTokens.find(playToken);
            // Unknown, spent and foreign tokens are refused alike. Only the account is compared,
            // so a token fetched in one web session can be spent in another of the same account.
            if (token == data.playTokens.end() || token->used || token->idUser != session->idUser) {
                data.recordEvent(QStringLiteral("play-token-refused"), {{"videoId", videoId}});
                return sendHtml(response, forbiddenPage(), 403);
            }
            // Spent before the checks below, so a wrong X-Tkx or an unknown video costs the token
            // too, and the client needs a new one to try again.
            token->used = true;

            const FakeAccount *account = data.accountById(session->idUser);
            // The key is the one from the account's last API login. A header made with an earlier
            // login's key therefore comes out as "invalid".
            const QString expected = expectedTkx(account ? account->lastTks : QString(), session->idUser, courseId, videoId, playToken);
            const QString verdict = !tkxSent ? QStringLiteral("missing") : (tkx == expected ? QStringLiteral("valid") : QStringLiteral("invalid"));
            data.recordEvent(QStringLiteral("x-tkx"), {{"videoId", videoId}, {"result", verdict}});
            // A wrong header is blocked whatever the switches say; a missing one passes unless
            // requireTkx is set. The verdict is logged before this, so a test sees it even when
            // the page is served.
            if (verdict == QLatin1String("invalid") || (verdict == QLatin1String("missing") && switches.requireTkx))
                return sendHtml(response, mobileBlockPage());

            const FakeCourse *course = data.course(courseId);
            // The video is looked for in the named course only, so a valid video id under the
            // wrong course gives 404.
            const FakeVideo *video = course ? course->findVideo(videoId) : nullptr;
            if (!video || !account || !account->courseIds.contains(course->id))
                return sendHtml(response, pageShell(QStringLiteral("Không tìm thấy"),
                                                    QStringLiteral("<p>Video không tồn tại hoặc bạn chưa đăng ký khóa học này.</p>")), 404);
            // 16 bytes make the 32 hex digits that the media and CDN route patterns demand;
            // another length would never reach those handlers.
            const QString tokenTwo = FakeState::randomHex(16);
            // The stream keeps the sid because the media route serves only this session, and
            // copies the playlist and media names so that later requests need no catalogue lookup.
            // watchReports starts at 0.
            data.streams.insert(tokenTwo, FakeStream{session->idUser, sid, course->id, video->id, video->idVideoPlay, video->media});
            sendHtml(response, playerPage(*course, *video, tokenTwo));
        });
    });
}

// A report from a web session that is no longer the account's active one.
void answerKicked(httplib::Response &response)
{
    sendJson(response, QJsonObject{{"status", "SESSION_KICKED"}, {"message", "Tài khoản của bạn đã bị login trên thiết bị khác"}}, 409);
}

void installReportRoutes(httplib::Server &http, FakeState &state)
{
    // The pattern takes any text, slashes included, so a malformed token still reaches the handler
    // and gets its JSON answer and its event.
    http.Get("/viewtime/(.+)", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString tokenTwo = match(request, 1);
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            if (!session)
                return sendText(response, QStringLiteral("Forbidden"), 403);
            // Tested before the token, so a session that was taken over gets 409 even when its
            // token is unknown.
            if (data.isTakenOver(*session)) {
                data.recordEvent(QStringLiteral("viewtime"), {{"tokenTwo", tokenTwo}, {"result", "kicked"}});
                return answerKicked(response);
            }
            auto stream = data.streams.find(tokenTwo);
            // Compares the account, not the sid, unlike the media route: another active session of
            // the same account may report on this stream. A foreign token is answered like an
            // unknown one.
            if (stream == data.streams.end() || stream->idUser != session->idUser) {
                data.recordEvent(QStringLiteral("viewtime"), {{"tokenTwo", tokenTwo}, {"result", "unknown token"}});
                return sendJson(response, QJsonObject{{"ok", false}}, 404);
            }
            // Counted before the answer is built, so the first report returns 1.
            ++stream->watchReports;
            data.recordEvent(QStringLiteral("viewtime"), {{"tokenTwo", tokenTwo}, {"videoId", stream->videoId}, {"result", "ok"},
                                                          {"reports", stream->watchReports}});
            sendJson(response, QJsonObject{{"ok", true}, {"reports", stream->watchReports}});
        });
    });

    http.Get("/video-ended/([^/]+)/([^/]+)", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString courseId = match(request, 1);
        const QString videoId = match(request, 2);
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            if (!session)
                return sendText(response, QStringLiteral("Forbidden"), 403);
            if (data.isTakenOver(*session))
                return answerKicked(response);
            // The ids are logged as they came in the path, without a look at the catalogue or at a
            // stream, so a test has to compare them itself.
            data.recordEvent(QStringLiteral("video-ended"), {{"idUser", session->idUser}, {"courseId", courseId}, {"videoId", videoId}});
            sendJson(response, QJsonObject{{"ok", true}});
        });
    });

    http.Post("/video-overlay-click", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idVideo = formField(request, "idVideo");
        const QString idOverlay = formField(request, "idOverlay");
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            if (!session)
                return sendText(response, QStringLiteral("Forbidden"), 403);
            // Both ids are logged as sent in the form. There is no takeover test here, so a
            // session that was taken over still gets its click recorded.
            data.recordEvent(QStringLiteral("overlay-click"), {{"idUser", session->idUser}, {"idVideo", idVideo}, {"idOverlay", idOverlay}});
            sendJson(response, QJsonObject{{"ok", true}});
        });
    });
}

} // namespace

// httplib takes the first registered pattern that matches, so the order below matters:
// "/courses/checkPause/5" would otherwise land in the views route as course "checkPause" and
// account "5". Any other two-part "/courses/" route on this server has to be installed before this
// function is called.
void installPlayerRoutes(httplib::Server &http, FakeState &state)
{
    installCheckRoutes(http, state);
    installPlayPageRoutes(http, state);
    installReportRoutes(http, state);

    // Views left: registered last, its pattern also matches every other "/courses/x/y".
    http.Get(api("/courses/([^/]*)/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString courseId = match(request, 1);
        const QString idUser = match(request, 2);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeCourse *c = data.course(courseId);
            const FakeAccount *account = data.accountById(idUser);
            // An unknown course or account, or one that is not enrolled, gives 0 instead of an
            // error. The account's own idUser is used because accountById() trims its input: the
            // path text with a blank around it would find the account but miss its entry in
            // viewsLeft and give the course's default.
            const int views = c && account && account->courseIds.contains(c->id) ? c->viewsLeftFor(account->idUser) : 0;
            if (c && c->keyForm == QLatin1String("lower"))
                return QJsonObject{{"views", QString::number(views)}};
            // Only this form carries the number of views granted; "lower" courses send just the
            // views left, as text.
            return QJsonObject{{"Views", views}, {"View", c ? c->viewsGranted : 0}};
        }));
    });
}
