/*
 * Fetches course data through CourseApi and decodes the text answers into catalogue records.
 * Course lists and contents pass errors on to the caller, while a document link falls back to the
 * one the caller already has. The decoders need no repository object, so an answer obtained
 * elsewhere can be decoded the same way.
 */
#include "course_repository.h"

#include "course_api.h"

#include "backend/json_decode.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCourseRepository, "zxr.courses.repository")

namespace {

// The answer as a JSON array; empty when blank or when valid JSON of another kind. Text that
// is not JSON fails with JsonFormatError.
QJsonArray decodeListAnswer(const QString &body)
{
    const QString trimmed = body.trimmed();
    // Empty text is not valid JSON, so a blank answer has to be caught before it reaches the
    // parser.
    if (trimmed.isEmpty())
        return {};
    const QJsonValue value = parseJsonValue(trimmed);
    // An answer such as {"message": "x"} parses but is no array, so it counts as an empty list.
    return value.isArray() ? value.toArray() : QJsonArray();
}

} // namespace

CourseRepository::CourseRepository(std::shared_ptr<CourseApi> api, QString webRoot)
    : m_api(std::move(api)), m_webRoot(std::move(webRoot))
{
}

QList<CourseItem> CourseRepository::decodeCourseList(const QString &body, const QString &webRoot)
{
    return readObjectList<CourseItem>(decodeListAnswer(body), [&webRoot](const QJsonObject &o) {
        return CourseItem::fromJson(o, webRoot);
    });
}

QList<Chapter> CourseRepository::decodeCourseContent(const QString &body)
{
    return readObjectList<Chapter>(decodeListAnswer(body), &Chapter::fromJson);
}

QCoro::Task<QList<CourseItem>> CourseRepository::listCourses(QString userId)
{
    const QString body = co_await m_api->listCourses(userId);
    co_return decodeCourseList(body, m_webRoot);
}

QCoro::Task<QList<Chapter>> CourseRepository::courseContent(QString courseId, QString userId)
{
    const QString body = co_await m_api->courseContent(courseId, userId);
    co_return decodeCourseContent(body);
}

QCoro::Task<QString> CourseRepository::documentLink(QString courseId, QString fallbackLink, QString resourceId,
                                                    QString userId)
{
    try {
        // The API takes the user first, this method the course first; all are strings, so a mix-up
        // would compile.
        const QString body = co_await m_api->documentLink(userId, courseId, resourceId);
        const QString link = jsonTextForm(decodeJsonObject(body).value(QLatin1StringView("link"))).trimmed();
        if (!link.isEmpty())
            co_return link;
    } catch (const std::exception &e) {
        qCDebug(lcCourseRepository).noquote() << "CourseRepository: document link failed:" << e.what();
    } catch (...) {
        qCDebug(lcCourseRepository) << "CourseRepository: document link failed";
    }
    // Reached after a failure as well as after a blank link; the result is empty when the fallback
    // is blank too.
    co_return fallbackLink.trimmed();
}
