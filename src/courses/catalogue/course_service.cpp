/*
 * Puts the session check in front of course loads and narrows what may be handed to the launcher.
 * Both loads await the check and then the repository, so an exception from either reaches the
 * awaiting caller. Opening a document takes another path: the repository supplies the current
 * address or the fallback, the web address test filters it, and the launcher gets what remains.
 */
#include "course_service.h"

#include "course_repository.h"

#include "platform/url_launcher.h"

CourseService::CourseService(std::shared_ptr<CourseRepository> repository, SessionCheck sessionCheck,
                             std::shared_ptr<UrlLauncher> launcher)
    : m_repository(std::move(repository)), m_sessionCheck(std::move(sessionCheck)), m_launcher(std::move(launcher))
{
}

QCoro::Task<QList<CourseItem>> CourseService::getCourses(QString userId)
{
    // Calling an empty std::function throws, so a service built without a check goes straight to
    // the repository.
    if (m_sessionCheck)
        co_await m_sessionCheck();
    co_return co_await m_repository->listCourses(userId);
}

QCoro::Task<QList<Chapter>> CourseService::getCourseContent(QString courseId, QString userId)
{
    if (m_sessionCheck)
        co_await m_sessionCheck();
    co_return co_await m_repository->courseContent(courseId, userId);
}

QCoro::Task<QString> CourseService::resolveDocumentLink(QString courseId, QString fallbackLink, QString resourceId,
                                                        QString userId)
{
    // Not a coroutine: the repository's task is passed through as it is, and no session check runs
    // on this path.
    return m_repository->documentLink(courseId, fallbackLink, resourceId, userId);
}

QCoro::Task<bool> CourseService::openDocument(QString courseId, LessonResource resource, QString userId)
{
    const QString resolved = co_await resolveDocumentLink(courseId, resource.link, resource.id, userId);
    const QString link = resolved.trimmed();
    const std::optional<QUrl> url = openableDocumentUrl(link);
    // A rejected address or a missing launcher gives false, not an exception.
    if (!url || !m_launcher)
        co_return false;
    co_return m_launcher->openExternal(*url);
}

std::optional<QUrl> openableDocumentUrl(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::TolerantMode);
    // A relative address such as "files/a.pdf" stops here for lack of a scheme; an absolute "ftp:"
    // one gets past and fails the scheme comparison below.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    // Exact comparison: QUrl reports schemes lower-cased, so "HTTPS:" is a web address too.
    const QString scheme = url.scheme();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))
        return std::nullopt;
    return url;
}
