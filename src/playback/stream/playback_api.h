#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

class ApiClient;

// The player's endpoints of the JSON API: three of the four pre-play checks (the account status is
// an account endpoint), the video's name and the playlist name. Each returns the answer body as
// text; the callers decode it.
class PlaybackApi
{
public:
    explicit PlaybackApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<QString> checkPause(QString courseId);
    QCoro::Task<QString> videoInvalid(QString userId, QString courseId, QString videoId);
    QCoro::Task<QString> viewsLeft(QString courseId, QString userId);
    QCoro::Task<QString> videoLocation(QString videoId);
    QCoro::Task<QString> videoPlay(QString videoId);

private:
    QCoro::Task<QString> get(QString path);

    std::shared_ptr<ApiClient> m_client;
};
