/*
 * Runs the steps from a lesson's ids to a ResolvedStream as one coroutine, each step feeding the
 * next. The play token goes into the page request and the signature; the page then supplies the
 * stream token, a fallback playlist name and the banners. Failures travel as exceptions, except
 * that a failed playlist name lookup, and a session check that fails for a reason other than a
 * kick, are passed over.
 */
#include "playback/stream/stream_resolver.h"

#include "accounts/auth_repository.h"
#include "accounts/session_key_holder.h"
#include "backend/json_decode.h"
#include "backend/session_kicked_error.h"
#include "backend/web_session_client.h"
#include "backend/web_session_error.h"
#include "playback/stream/playback_api.h"
#include "overlay_banner.h"
#include "playback/stream/stream_page_rules.h"

StreamResolver::StreamResolver(std::shared_ptr<WebSessionClient> web, std::shared_ptr<PlaybackApi> playbackApi,
                               ApiSettings settings, std::shared_ptr<AuthRepository> auth,
                               std::shared_ptr<SessionKeyHolder> keys)
    : m_webSession(std::move(web)), m_playbackApi(std::move(playbackApi)), m_settings(std::move(settings)),
      m_auth(std::move(auth)), m_keys(std::move(keys))
{
}

QCoro::Task<QString> StreamResolver::playToken(PlayerWebApi web, std::shared_ptr<AuthRepository> auth)
{
    // C++ does not allow co_await inside a catch handler, so the handler only sets this flag and
    // the rebuild is awaited after it. Errors other than WebSessionError leave at once, without a
    // retry.
    bool rebuild = false;
    try {
        co_return co_await web.fetchPlayToken();
    } catch (const WebSessionError &) {
        rebuild = true;
    }
    // One rebuild of the web session, then one more try; its failure ends the resolution.
    if (rebuild)
        co_await auth->ensureWebSession();
    co_return co_await web.fetchPlayToken();
}

// An empty result stands for every kind of failure as well as for a missing name, so the caller
// has one case to test before it turns to the page.
QCoro::Task<QString> StreamResolver::apiIdVideoPlay(std::shared_ptr<PlaybackApi> playbackApi, QString videoId)
{
    try {
        const QJsonObject answer = decodeJsonObject(co_await playbackApi->videoPlay(videoId));
        co_return readText(readAlias(answer, QStringLiteral("idVideoPlay"), QStringLiteral("IdVideoPlay"))).trimmed();
    } catch (...) {
        // The page usually names the playlist as well.
        co_return QString();
    }
}

QCoro::Task<ResolvedStream> StreamResolver::resolveStream(QString courseId, QString videoId)
{
    // Collaborators are shared: the resolver may be let go of while a step waits.
    auto webSession = m_webSession;
    auto auth = m_auth;
    auto keys = m_keys;
    auto playbackApi = m_playbackApi;
    const ApiSettings settings = m_settings;

    try {
        co_await auth->checkSession();
    } catch (const SessionKickedError &) {
        throw;
    } catch (...) {
        // Only a kicked session stops the resolution here.
    }

    PlayerWebApi web(webSession);
    const QString token = co_await playToken(web, auth);
    const QString pageUrl = webSession->lessonPageUrl(courseId, videoId, token);

    std::optional<QString> signature;
    // Without a key the signature stays absent and the page is requested without one. With a key
    // but no current session, the user id is signed as an empty string.
    if (const std::optional<QString> key = keys->currentKey()) {
        const auto session = auth->currentSession();
        signature = tkxSignature(*key, session ? session->idUser : QString(), courseId, videoId, token);
    }

    const QString page = co_await web.fetchPlayerPage(courseId, videoId, token, signature);

    const std::optional<QString> tokenTwo = extractTokenTwo(page);
    if (!tokenTwo)
        throw StreamTokenError(kNoStreamTokenMessage);

    // The playlist name has three sources in falling order: the API's answer, the name found in
    // the page, and finally videoId itself.
    QString idVideoPlay = co_await apiIdVideoPlay(playbackApi, videoId);
    if (idVideoPlay.isEmpty())
        idVideoPlay = extractIdVideoPlay(page).value_or(videoId);

    // The stream token is 32 hexadecimal digits by now, so this fails only through a blank name,
    // for instance when an empty videoId was the last resort.
    const std::optional<QString> streamUrl = playlistUrl(settings.webBaseUrl, *tokenTwo, idVideoPlay);
    if (!streamUrl)
        throw StreamTokenError(kPlaylistPartsRequiredMessage);

    ResolvedStream stream;
    stream.streamUrl = *streamUrl;
    stream.tokenTwo = tokenTwo->trimmed();
    stream.videoId = videoId;
    stream.idVideoPlay = idVideoPlay.trimmed();
    stream.courseId = courseId;
    stream.headers = webSession->mediaHeaders(pageUrl);
    stream.overlays = parseOverlayBanners(page);
    co_return stream;
}
