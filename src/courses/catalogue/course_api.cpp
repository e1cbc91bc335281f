/*
 * Builds the path of each course request and returns the body undecoded. The order of ids is part
 * of each path: course before user for the content, user before course for a document.
 */
#include "course_api.h"

#include "backend/api_client.h"
#include "backend/path_segments.h"

#include <QStringList>

CourseApi::CourseApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// The path is taken by value because the coroutine's frame must own it across the wait.
QCoro::Task<QString> CourseApi::get(QString path)
{
    co_return co_await m_client->get(path);
}

QCoro::Task<QString> CourseApi::listCourses(QString userId)
{
    return get(QStringLiteral("/courses/users/") + pathSegments({userId}));
}

QCoro::Task<QString> CourseApi::courseContent(QString courseId, QString userId)
{
    return get(QStringLiteral("/courses/detail/") + pathSegments({courseId, userId}));
}

QCoro::Task<QString> CourseApi::documentLink(QString userId, QString courseId, QString resourceId)
{
    return get(QStringLiteral("/courses/resources/") + pathSegments({userId, courseId, resourceId}));
}
