/*
 * Reads a chapter and its nested lessons from a JSON object, and turns them into a variant map
 * with the display texts already composed.
 */
#include "chapter.h"

#include "backend/json_decode.h"

#include <QVariantList>

Chapter Chapter::fromJson(const QJsonObject &o)
{
    Chapter c;
    c.id = readText(readFirst(o, {"IDChapter"}));
    c.courseId = readText(readFirst(o, {"IDCourses"}));
    c.name = readText(readFirst(o, {"Name"}));
    c.description = readText(readFirst(o, {"Describes"}));
    c.lessons = readObjectList<Lesson>(o.value(QLatin1StringView("lstLesson")), &Lesson::fromJson);
    c.duration = readText(readFirst(o, {"Duration"}));
    return c;
}

QString Chapter::title() const
{
    // "Intro" with duration "2h" gives "Intro (2h)"; without a duration the name stands alone.
    return name + (duration.isEmpty() ? QString() : QStringLiteral(" (") + duration + u')');
}

QVariantMap Chapter::toVariantMap(int number) const
{
    QVariantList lessonMaps;
    lessonMaps.reserve(lessons.size());
    for (const Lesson &lesson : lessons)
        lessonMaps.append(lesson.toVariantMap());
    // The description is not passed on. The number comes from the caller, as a chapter does not
    // know its position: 3 gives "Chương 3:".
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
