#pragma once

#include "course_answers.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class CourseApi;

// Turns the course answers into records. Holds nothing between calls.
class CourseRepository
{
public:
    // `webRoot` resolves relative cover addresses.
    CourseRepository(std::shared_ptr<CourseApi> api, QString webRoot);

    QCoro::Task<QList<CourseItem>> listCourses(QString userId);
    QCoro::Task<QList<Chapter>> courseContent(QString courseId, QString userId);
    // The document's current address, or the trimmed fallback when the service gives none or the
    // request fails in any way. Never throws.
    QCoro::Task<QString> documentLink(QString courseId, QString fallbackLink, QString resourceId, QString userId);

    // The list answers' readers (course_answers.h), under the names the pages know.
    static QList<CourseItem> decodeCourseList(const QString &body, const QString &webRoot)
    {
        return ::decodeCourseList(body, webRoot);
    }
    static QList<Chapter> decodeCourseContent(const QString &body) { return ::decodeCourseContent(body); }

    const std::shared_ptr<CourseApi> &api() const { return m_api; }

private:
    std::shared_ptr<CourseApi> m_api;
    QString m_webRoot;
};
