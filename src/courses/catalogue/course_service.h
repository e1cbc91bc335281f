#pragma once

#include "chapter.h"
#include "course_item.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CourseRepository;
class UrlLauncher;

// What the course pages call. Course loads run the session check first, so an account taken
// over on another device fails with SessionKickedError before any course data is requested.
class CourseService
{
public:
    // Completes when the session is (or may be) valid; throws SessionKickedError otherwise.
    using SessionCheck = std::function<QCoro::Task<>()>;

    CourseService(std::shared_ptr<CourseRepository> repository, SessionCheck sessionCheck,
                  std::shared_ptr<UrlLauncher> launcher);

    QCoro::Task<QList<CourseItem>> getCourses(QString userId);
    QCoro::Task<QList<Chapter>> getCourseContent(QString courseId, QString userId);
    QCoro::Task<QString> resolveDocumentLink(QString courseId, QString fallbackLink, QString resourceId,
                                             QString userId);
    // True when the launcher accepted the document's web address. Only http and https addresses
    // are ever handed on.
    QCoro::Task<bool> openDocument(QString courseId, LessonResource resource, QString userId);

private:
    std::shared_ptr<CourseRepository> m_repository;
    SessionCheck m_sessionCheck;
    std::shared_ptr<UrlLauncher> m_launcher;
};

// The address to hand to the launcher, or none when `link` is not a web address.
std::optional<QUrl> openableDocumentUrl(const QString &link);
