/*
 * Maps each playback question to one GET path and returns the undecoded body; the public methods
 * build their path with pathSegments and share the private get.
 */
#include "playback/stream/playback_api.h"

#include "backend/api_client.h"
#include "backend/path_segments.h"

#include <QStringList>

PlaybackApi::PlaybackApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// The path is held by value in this coroutine's frame, so the callers, which are plain functions
// returning this task, can pass a temporary.
QCoro::Task<QString> PlaybackApi::get(QString path)
{
    co_return co_await m_client->get(path);
}

QCoro::Task<QString> PlaybackApi::checkPause(QString courseId)
{
    return get(QStringLiteral("/courses/checkPause/") + pathSegments({courseId}));
}

QCoro::Task<QString> PlaybackApi::videoInvalid(QString userId, QString courseId, QString videoId)
{
    return get(QStringLiteral("/courses/videoinvalid/") + pathSegments({userId, courseId, videoId}));
}

QCoro::Task<QString> PlaybackApi::viewsLeft(QString courseId, QString userId)
{
    // No word in this path names the question, so the order of the two ids matters.
    return get(QStringLiteral("/courses/") + pathSegments({courseId, userId}));
}

QCoro::Task<QString> PlaybackApi::videoLocation(QString videoId)
{
    return get(QStringLiteral("/courses/location/video/") + pathSegments({videoId}));
}

QCoro::Task<QString> PlaybackApi::videoPlay(QString videoId)
{
    return get(QStringLiteral("/courses/videoplay/") + pathSegments({videoId}));
}
