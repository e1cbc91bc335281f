#include "course_repository.h"

#include "catalogue_fields.h"
#include "course_api.h"

#include "backend/json_decode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCourseRepository, "zxr.courses.repository")

namespace {

// The answer as a JSON array; empty when blank or when valid JSON of another kind.
QJsonArray decodeListAnswer(const QString &body)
{
    const QString trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return {};
    // QJsonDocument only takes arrays and objects at the top; a scalar is wrapped so that valid
    // JSON of any kind is told apart from text that is not JSON.
    const bool container = trimmed.startsWith(u'[') || trimmed.startsWith(u'{');
    const QByteArray utf8 = container ? trimmed.toUtf8() : (u'[' + trimmed + u']').toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError
        || (!container && document.array().size() != 1))
        throw JsonFormatError(QStringLiteral("FormatException: %1 (at offset %2)")
                                  .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                                             : QStringLiteral("unexpected character"))
                                  .arg(error.offset));
    if (!container || !document.isArray())
        return {};
    return document.array();
}

} // namespace

CourseRepository::CourseRepository(std::shared_ptr<CourseApi> api, QString webRoot)
    : m_api(std::move(api)), m_webRoot(std::move(webRoot))
{
}

QList<CourseItem> CourseRepository::decodeCourseList(const QString &body, const QString &webRoot)
{
    return CatalogueFields::list<CourseItem>(decodeListAnswer(body), [&webRoot](const QJsonObject &o) {
        return CourseItem::fromJson(o, webRoot);
    });
}

QList<Chapter> CourseRepository::decodeCourseContent(const QString &body)
{
    return CatalogueFields::list<Chapter>(decodeListAnswer(body), &Chapter::fromJson);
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
        const QString body = co_await m_api->documentLink(userId, courseId, resourceId);
        const QString link = CatalogueFields::textOf(decodeJsonObject(body).value(QLatin1StringView("link"))).trimmed();
        if (!link.isEmpty())
            co_return link;
    } catch (const std::exception &e) {
        qCDebug(lcCourseRepository).noquote() << "CourseRepository: document link failed:" << e.what();
    } catch (...) {
        qCDebug(lcCourseRepository) << "CourseRepository: document link failed";
    }
    co_return fallbackLink.trimmed();
}
