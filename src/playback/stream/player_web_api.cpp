/*
 * Runs the player's requests on the web site and translates its answers into results or typed
 * errors. A play token is fetched first and then goes into the address of the lesson page; the
 * reports follow independently. A session taken over becomes SessionKickedError in the page and
 * watch-time calls, which keeps it distinct from an ordinary WebSessionError. Each method copies
 * the shared pointer to the web channel before it awaits.
 */
#include "playback/stream/player_web_api.h"

#include "backend/form_fields.h"
#include "backend/session_kicked_error.h"
#include "backend/transport_error.h"
#include "backend/user_messages.h"
#include "backend/web_client.h"
#include "backend/web_session_client.h"
#include "backend/web_session_error.h"
#include "playback/stream/stream_page_rules.h"

PlayerWebApi::PlayerWebApi(std::shared_ptr<WebSessionClient> web) : m_web(std::move(web)) {}

QCoro::Task<QString> PlayerWebApi::fetchPlayToken()
{
    auto web = m_web; // keeps the channel alive while the request runs
    const WebResponse response = co_await web->client().get(QStringLiteral("/token-video-one"), web->siteHeaders());
    const PlayTokenOutcome outcome = readPlayTokenAnswer(response.status, response.body);
    // The outcome carries either a token or the text of the failure, so failure is read only when
    // the token is absent.
    if (!outcome.token)
        throw WebSessionError(outcome.failure);
    co_return *outcome.token;
}

QCoro::Task<QString> PlayerWebApi::fetchPlayerPage(QString courseId, QString videoId, QString playToken,
                                                   std::optional<QString> signature)
{
    auto web = m_web;
    // A local list, so the signature header added below goes with this request alone.
    HeaderList headers = web->siteHeaders();
    // Characters outside Latin-1 would not survive this conversion, so the signature must not
    // contain them.
    if (signature)
        headers.append({"X-Tkx", signature->toLatin1()});
    const WebResponse response =
        co_await web->client().get(web->lessonPageUrl(courseId, videoId, playToken), headers);
    if (const auto refusal = checkPlayerPage(response.status, response.body)) {
        if (refusal->kind == PlayerPageRefusal::Kind::sessionKicked)
            throw SessionKickedError(refusal->message);
        throw WebSessionError(refusal->message);
    }
    co_return response.body;
}

QCoro::Task<> PlayerWebApi::reportWatchTime(QString tokenTwo)
{
    auto web = m_web;
    // Declared outside the try block because the answer is examined again after it.
    WebResponse response;
    try {
        response = co_await web->client().get(QStringLiteral("/viewtime/") + encodePathSegment(tokenTwo),
                                              web->siteHeaders());
    } catch (const TransportError &error) {
        // A server error can still carry the service's word that the session was taken over.
        if (error.response() && isKickedReport(error.response()->body, error.response()->status))
            throw SessionKickedError(kickedMessage());
        // Rethrows the same exception, so its response, if it has one, still reaches the caller.
        throw;
    }
    // The takeover can also be reported in an answer that raised no transport error, hence the
    // second check.
    if (isKickedReport(response.body, response.status))
        throw SessionKickedError(kickedMessage());
}

QCoro::Task<> PlayerWebApi::reportVideoEnded(QString courseId, QString videoId)
{
    auto web = m_web;
    // The answer is discarded unread, but a failed request still throws, unlike in
    // reportOverlayClick.
    co_await web->client().get(
        QStringLiteral("/video-ended/") + encodePathSegment(courseId) + u'/' + encodePathSegment(videoId),
        web->siteHeaders());
}

QCoro::Task<> PlayerWebApi::reportOverlayClick(QString overlayId, QString videoId)
{
    auto web = m_web;
    // Built outside the co_await: g++ 12 cannot hold brace-initialised arrays in a coroutine frame.
    FormFields fields;
    fields.append({QStringLiteral("idVideo"), videoId});
    fields.append({QStringLiteral("idOverlay"), overlayId});
    // Only TransportError is swallowed; any other exception still reaches the caller.
    try {
        co_await web->client().postForm(QStringLiteral("/video-overlay-click"), fields, web->siteHeaders());
    } catch (const TransportError &) {
        // A lost click report is not worth bothering the student about.
    }
}
