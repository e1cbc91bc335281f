/*
 * Reads a video from catalogue JSON, converts it to and from the map form used for rows, and
 * compares two videos. The map carries the stored fields plus a row title composed from the
 * caller's number, the name and the duration.
 */
#include "video_part.h"

#include "catalogue_fields.h"

using namespace CatalogueFields;

VideoPart VideoPart::fromJson(const QJsonObject &o)
{
    VideoPart v;
    v.id = text(o, {"Part", "IDVideo"});
    v.courseId = text(o, {"IDCourses"});
    v.lessonId = text(o, {"IDLesson"});
    v.name = text(o, {"PartName", "VideoName"});
    v.duration = text(o, {"Duration"});
    v.viewState = wholeNumber(o, {"View"});
    return v;
}

// Number 2, name "Hàm số" and duration "12:30" give the row title "Video 2: Hàm số (12:30)"; an
// empty duration drops the brackets too.
QVariantMap VideoPart::toVariantMap(int number) const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("courseId"), courseId},
        {QStringLiteral("lessonId"), lessonId},
        {QStringLiteral("name"), name},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("viewState"), viewState},
        {QStringLiteral("rowTitle"),
         QStringLiteral("Video %1: ").arg(number) + name
             + (duration.isEmpty() ? QString() : QStringLiteral(" (") + duration + u')')},
    };
}

// Ignores the row title, which can be composed again. A missing key leaves its text empty.
VideoPart VideoPart::fromVariantMap(const QVariantMap &m)
{
    VideoPart v;
    v.id = m.value(QStringLiteral("id")).toString();
    v.courseId = m.value(QStringLiteral("courseId")).toString();
    v.lessonId = m.value(QStringLiteral("lessonId")).toString();
    v.name = m.value(QStringLiteral("name")).toString();
    v.duration = m.value(QStringLiteral("duration")).toString();
    // A missing or non-numeric value becomes 0.
    v.viewState = m.value(QStringLiteral("viewState")).toInt();
    return v;
}

bool VideoPart::operator==(const VideoPart &o) const
{
    return id == o.id && courseId == o.courseId && lessonId == o.lessonId && name == o.name
        && viewState == o.viewState;
}
