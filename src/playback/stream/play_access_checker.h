#pragma once

#include "playback/stream/video_location.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class AuthApi;
class PlaybackApi;

// Asks the API whether this user may watch this video now. Holds no state.
class PlayAccessChecker
{
public:
    PlayAccessChecker(std::shared_ptr<AuthApi> authApi, std::shared_ptr<PlaybackApi> playbackApi);

    // The four checks, strictly one after the other, then the decision. Returns when allowed;
    // throws PlayBlockedError when refused, and lets transport and decoding failures through.
    QCoro::Task<> checkPrePlay(QString userId, QString courseId, QString videoId);

    // The video's name as the service knows it; failures propagate (the caller swallows them).
    QCoro::Task<VideoLocation> fetchLocation(QString videoId);

private:
    std::shared_ptr<AuthApi> m_authApi;
    std::shared_ptr<PlaybackApi> m_playbackApi;
};
