/*
 * Converts a video between the service's JSON, the record and the map a page holds. The map
 * carries the stored fields plus a row title built from the caller's number. Reading a map back
 * ignores that title, since the record does not know its position in the lesson.
 */
#include "video_part.h"

#include "backend/json_decode.h"

VideoPart VideoPart::fromJson(const QJsonObject &o)
{
    VideoPart v;
    v.id = readText(readFirst(o, {"Part", "IDVideo"}));
    v.courseId = readText(readFirst(o, {"IDCourses"}));
    v.lessonId = readText(readFirst(o, {"IDLesson"}));
    v.name = readText(readFirst(o, {"PartName", "VideoName"}));
    v.duration = readText(readFirst(o, {"Duration"}));
    v.viewState = readClampedInt(readFirst(o, {"View"}), 0, IntegerTexts::decimalOrHex);
    return v;
}

QVariantMap VideoPart::toVariantMap(int number) const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("courseId"), courseId},
        {QStringLiteral("lessonId"), lessonId},
        {QStringLiteral("name"), name},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("viewState"), viewState},
        {QStringLiteral("rowTitle"), rowTitle(number)},
    };
}

QString VideoPart::rowTitle(int number) const
{
    // Parentheses appear only with a duration: number 2 gives "Video 2: Intro (05:10)", or "Video
    // 2: Intro" without one. The name is appended after the number is filled in, so a "%1" in it
    // is left alone.
    return QStringLiteral("Video %1: ").arg(number) + name
        + (duration.isEmpty() ? QString() : QStringLiteral(" (") + duration + u')');
}

VideoPart VideoPart::fromVariantMap(const QVariantMap &m)
{
    VideoPart v;
    v.id = m.value(QStringLiteral("id")).toString();
    v.courseId = m.value(QStringLiteral("courseId")).toString();
    v.lessonId = m.value(QStringLiteral("lessonId")).toString();
    v.name = m.value(QStringLiteral("name")).toString();
    v.duration = m.value(QStringLiteral("duration")).toString();
    // A missing or non-numeric value converts to 0, which counts as not started.
    v.viewState = m.value(QStringLiteral("viewState")).toInt();
    return v;
}

// The duration is left out, so two videos differing only in it are equal, also when whole part
// lists are compared.
bool VideoPart::operator==(const VideoPart &o) const
{
    return id == o.id && courseId == o.courseId && lessonId == o.lessonId && name == o.name
        && viewState == o.viewState;
}
