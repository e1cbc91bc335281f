/*
 * Fetches course data through CourseApi and decodes it. Request and format errors of the two lists
 * reach the caller, while a document link falls back to the one the caller already has.
 */
#include "course_repository.h"

#include "course_answers.h"
#include "course_api.h"

#include "backend/json_decode.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCourseRepository, "zxr.courses.repository")

CourseRepository::CourseRepository(std::shared_ptr<CourseApi> api, QString webRoot)
    : m_api(std::move(api)), m_webRoot(std::move(webRoot))
{
}

QCoro::Task<QList<CourseItem>> CourseRepository::listCourses(QString userId)
{
    const QString body = co_await m_api->listCourses(userId);
    co_return ::decodeCourseList(body, m_webRoot);
}

QCoro::Task<QList<Chapter>> CourseRepository::courseContent(QString courseId, QString userId)
{
    const QString body = co_await m_api->courseContent(courseId, userId);
    co_return ::decodeCourseContent(body);
}

// The parameter order differs from CourseApi::documentLink(), and all are strings, so the compiler
// cannot catch a swap.
QCoro::Task<QString> CourseRepository::documentLink(QString courseId, QString fallbackLink, QString resourceId,
                                                    QString userId)
{
    try {
        const QString body = co_await m_api->documentLink(userId, courseId, resourceId);
        const QString link = jsonTextForm(decodeJsonObject(body).value(QLatin1StringView("link"))).trimmed();
        // A blank link is treated like a failed request and leads to the fallback.
        if (!link.isEmpty())
            co_return link;
    } catch (const std::exception &e) {
        // Logged at debug level only, because the caller still gets a result.
        qCDebug(lcCourseRepository).noquote() << "CourseRepository: document link failed:" << e.what();
    } catch (...) {
        qCDebug(lcCourseRepository) << "CourseRepository: document link failed";
    }
    co_return fallbackLink.trimmed();
}
