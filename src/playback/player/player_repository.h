#pragma once

#include "playback/player/playback_policy.h"
#include "playback/stream/resolved_stream.h"
#include "playback/stream/video_location.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class PlayAccessChecker;
class PlayerWebApi;
class StreamResolver;

// What one player screen asks of the service: the load (pre-play checks, then the stream), the
// video's name, and the three reports.
class PlayerRepository
{
public:
    PlayerRepository(std::shared_ptr<PlayAccessChecker> checker, std::shared_ptr<StreamResolver> resolver,
                     PlaybackPolicy policy, std::shared_ptr<PlayerWebApi> web);
    virtual ~PlayerRepository() = default;

    const PlaybackPolicy &policy() const { return m_policy; }

    // checkPrePlay, then resolveStream.
    virtual QCoro::Task<ResolvedStream> load(QString userId, QString courseId, QString videoId);
    virtual QCoro::Task<VideoLocation> fetchLocation(QString videoId);

    // Throws SessionKickedError when the answer says the session was taken over.
    virtual QCoro::Task<> reportWatchTime(QString tokenTwo);
    virtual QCoro::Task<> reportVideoEnded(QString courseId, QString videoId);
    // Transport failures are swallowed.
    virtual QCoro::Task<> reportOverlayClick(QString overlayId, QString videoId);

private:
    std::shared_ptr<PlayAccessChecker> m_checker;
    std::shared_ptr<StreamResolver> m_resolver;
    PlaybackPolicy m_policy;
    std::shared_ptr<PlayerWebApi> m_web;
};
