#include "chapter.h"

#include "catalogue_fields.h"

#include <QVariantList>

using namespace CatalogueFields;

Chapter Chapter::fromJson(const QJsonObject &o)
{
    Chapter c;
    c.id = text(o, {"IDChapter"});
    c.courseId = text(o, {"IDCourses"});
    c.name = text(o, {"Name"});
    c.description = text(o, {"Describes"});
    c.lessons = list<Lesson>(o.value(QLatin1StringView("lstLesson")), &Lesson::fromJson);
    c.duration = text(o, {"Duration"});
    return c;
}

QVariantMap Chapter::toVariantMap(int number) const
{
    QVariantList lessonMaps;
    lessonMaps.reserve(lessons.size());
    for (const Lesson &lesson : lessons)
        lessonMaps.append(lesson.toVariantMap());
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("courseId"), courseId},
        {QStringLiteral("name"), name},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("number"), number},
        {QStringLiteral("numberLine"), QStringLiteral("Chương %1:").arg(number)},
        {QStringLiteral("title"),
         name + (duration.isEmpty() ? QString() : QStringLiteral(" (") + duration + u')')},
        {QStringLiteral("lessons"), lessonMaps},
    };
}

bool Chapter::operator==(const Chapter &o) const
{
    return id == o.id && courseId == o.courseId && name == o.name && lessons == o.lessons;
}

QVariantList chaptersToVariantList(const QList<Chapter> &chapters)
{
    QVariantList result;
    result.reserve(chapters.size());
    for (int i = 0; i < chapters.size(); ++i)
        result.append(chapters[i].toVariantMap(i + 1));
    return result;
}
