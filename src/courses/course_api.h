#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

class ApiClient;

// Course endpoints of the JSON API. Each returns the answer body as text; the callers decode it.
class CourseApi
{
public:
    explicit CourseApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<QString> listCourses(QString userId);
    QCoro::Task<QString> courseContent(QString courseId, QString userId);
    QCoro::Task<QString> documentLink(QString userId, QString courseId, QString resourceId);

    // Pre-play checks, video location and the playlist name of the player.
    QCoro::Task<QString> checkPause(QString courseId);
    QCoro::Task<QString> videoInvalid(QString userId, QString courseId, QString videoId);
    QCoro::Task<QString> viewsLeft(QString courseId, QString userId);
    QCoro::Task<QString> videoLocation(QString videoId);
    QCoro::Task<QString> videoPlay(QString videoId);

private:
    QCoro::Task<QString> get(QString path);

    std::shared_ptr<ApiClient> m_client;
};
