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

private:
    QCoro::Task<QString> get(QString path);

    std::shared_ptr<ApiClient> m_client;
};
