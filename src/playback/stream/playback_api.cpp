#include "playback/stream/playback_api.h"

#include "backend/api_client.h"

#include <QStringList>

namespace {

// Identifier segments are percent-encoded, so an id can never add a segment or a query.
QString segments(std::initializer_list<QString> ids)
{
    QStringList parts;
    for (const QString &id : ids)
        parts << encodePathSegment(id);
    return parts.join(u'/');
}

} // namespace

PlaybackApi::PlaybackApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QString> PlaybackApi::get(QString path)
{
    co_return co_await m_client->get(path);
}

QCoro::Task<QString> PlaybackApi::checkPause(QString courseId)
{
    return get(QStringLiteral("/courses/checkPause/") + segments({courseId}));
}

QCoro::Task<QString> PlaybackApi::videoInvalid(QString userId, QString courseId, QString videoId)
{
    return get(QStringLiteral("/courses/videoinvalid/") + segments({userId, courseId, videoId}));
}

QCoro::Task<QString> PlaybackApi::viewsLeft(QString courseId, QString userId)
{
    return get(QStringLiteral("/courses/") + segments({courseId, userId}));
}

QCoro::Task<QString> PlaybackApi::videoLocation(QString videoId)
{
    return get(QStringLiteral("/courses/location/video/") + segments({videoId}));
}

QCoro::Task<QString> PlaybackApi::videoPlay(QString videoId)
{
    return get(QStringLiteral("/courses/videoplay/") + segments({videoId}));
}
