#include "course_answers.h"

#include "backend/json_decode.h"

#include <QJsonArray>

namespace {

// The answer as a JSON array; empty when blank or when valid JSON of another kind. Text that
// is not JSON fails with JsonFormatError.
QJsonArray decodeListAnswer(const QString &body)
{
    const QString trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QJsonValue value = parseJsonValue(trimmed);
    return value.isArray() ? value.toArray() : QJsonArray();
}

} // namespace

QList<CourseItem> decodeCourseList(const QString &body, const QString &webRoot)
{
    return readObjectList<CourseItem>(decodeListAnswer(body), [&webRoot](const QJsonObject &o) {
        return CourseItem::fromJson(o, webRoot);
    });
}

QList<Chapter> decodeCourseContent(const QString &body)
{
    return readObjectList<Chapter>(decodeListAnswer(body), &Chapter::fromJson);
}
