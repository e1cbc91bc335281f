/*
 * Reads a chapter and its lessons from JSON and builds the nested map a page shows. Lessons are
 * read and mapped by their own type. The chapter's number comes from the caller, because the
 * record does not hold its position.
 */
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
    // A missing or non-array value gives no lessons, and elements that are not objects are
    // skipped, so one odd entry does not lose the chapter.
    c.lessons = list<Lesson>(o.value(QLatin1StringView("lstLesson")), &Lesson::fromJson);
    c.duration = text(o, {"Duration"});
    return c;
}

QString Chapter::title() const
{
    return name + (duration.isEmpty() ? QString() : QStringLiteral(" (") + duration + u')');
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
        {QStringLiteral("title"), title()},
        {QStringLiteral("lessons"), lessonMaps},
    };
}

// Description and duration are left out: chapters differing only in those are equal. Lessons are
// compared by their own operator.
bool Chapter::operator==(const Chapter &o) const
{
    return id == o.id && courseId == o.courseId && name == o.name && lessons == o.lessons;
}
