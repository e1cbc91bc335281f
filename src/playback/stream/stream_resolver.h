#pragma once

#include "backend/api_settings.h"
#include "core/app_error.h"
#include "playback/stream/player_web_api.h"
#include "playback/stream/resolved_stream.h"

#include <QCoroTask>

#include <memory>

class AuthRepository;
class PlaybackApi;
class SessionKeyHolder;
class WebSessionClient;

// The stream token could not be read from the player page, or the playlist address could not be
// built from it.
class StreamTokenError : public AppError
{
public:
    using AppError::AppError;
};

// Does what the service's web player does to find a lesson's HLS playlist: play token, signed
// player page, stream token, playlist name; then the media headers and the banners. Holds no
// state of its own.
class StreamResolver
{
public:
    StreamResolver(std::shared_ptr<WebSessionClient> web, std::shared_ptr<PlaybackApi> playbackApi, ApiSettings settings,
                   std::shared_ptr<AuthRepository> auth, std::shared_ptr<SessionKeyHolder> keys);

    // Fails with WebSessionError, SessionKickedError, StreamTokenError or transport errors.
    QCoro::Task<ResolvedStream> resolveStream(QString courseId, QString videoId);

private:
    // Static, so a step that waits never needs the resolver itself to be alive.
    static QCoro::Task<QString> playToken(PlayerWebApi web, std::shared_ptr<AuthRepository> auth);
    static QCoro::Task<QString> apiIdVideoPlay(std::shared_ptr<PlaybackApi> playbackApi, QString videoId);

    std::shared_ptr<WebSessionClient> m_webSession;
    std::shared_ptr<PlaybackApi> m_playbackApi;
    ApiSettings m_settings;
    std::shared_ptr<AuthRepository> m_auth;
    std::shared_ptr<SessionKeyHolder> m_keys;
};
