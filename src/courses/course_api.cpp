/*
 * Builds the paths of the course endpoints and fetches them through the shared client. Each
 * endpoint joins a fixed prefix with its encoded ids and returns the task of the common getter
 * without awaiting it.
 */
#include "course_api.h"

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

CourseApi::CourseApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// The path is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle once the coroutine suspends.
QCoro::Task<QString> CourseApi::get(QString path)
{
    co_return co_await m_client->get(path);
}

QCoro::Task<QString> CourseApi::listCourses(QString userId)
{
    return get(QStringLiteral("/courses/users/") + segments({userId}));
}

QCoro::Task<QString> CourseApi::courseContent(QString courseId, QString userId)
{
    return get(QStringLiteral("/courses/detail/") + segments({courseId, userId}));
}

// The user comes before the course here, the reverse of courseContent. All arguments are QString,
// so the compiler will not catch a swap.
QCoro::Task<QString> CourseApi::documentLink(QString userId, QString courseId, QString resourceId)
{
    return get(QStringLiteral("/courses/resources/") + segments({userId, courseId, resourceId}));
}
