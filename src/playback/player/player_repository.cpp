/*
 * Carries out what the player screen asks by passing each call to the checker, the resolver or the
 * web API, adding no state of its own between calls. Loading is the one operation with two steps;
 * the others make a single call and let its exceptions through.
 */
#include "playback/player/player_repository.h"

#include "playback/stream/play_access_checker.h"
#include "playback/stream/player_web_api.h"
#include "playback/stream/stream_resolver.h"

PlayerRepository::PlayerRepository(std::shared_ptr<PlayAccessChecker> checker,
                                   std::shared_ptr<StreamResolver> resolver, PlaybackPolicy policy,
                                   std::shared_ptr<PlayerWebApi> web)
    : m_checker(std::move(checker)), m_resolver(std::move(resolver)), m_policy(policy), m_web(std::move(web))
{
}

// Each operation keeps its collaborators alive itself: the player page may close mid-request.

QCoro::Task<ResolvedStream> PlayerRepository::load(QString userId, QString courseId, QString videoId)
{
    // Both pointers are copied before the first wait. Reading m_resolver after that wait would go
    // through a repository that may already be destroyed.
    auto checker = m_checker;
    auto resolver = m_resolver;
    // An exception from the checks ends the load here, so resolveStream() is not called.
    co_await checker->checkPrePlay(userId, courseId, videoId);
    co_return co_await resolver->resolveStream(courseId, videoId);
}

QCoro::Task<VideoLocation> PlayerRepository::fetchLocation(QString videoId)
{
    auto checker = m_checker;
    co_return co_await checker->fetchLocation(videoId);
}

QCoro::Task<> PlayerRepository::reportWatchTime(QString tokenTwo)
{
    auto web = m_web;
    co_await web->reportWatchTime(tokenTwo);
}

QCoro::Task<> PlayerRepository::reportVideoEnded(QString courseId, QString videoId)
{
    auto web = m_web;
    co_await web->reportVideoEnded(courseId, videoId);
}

QCoro::Task<> PlayerRepository::reportOverlayClick(QString overlayId, QString videoId)
{
    auto web = m_web;
    co_await web->reportOverlayClick(overlayId, videoId);
}
