/*
 * Reads a lesson with its videos and documents from JSON and turns it into the map a page shows.
 * Reading hands the child arrays to the element types' own readers. The map goes the other way,
 * asking each child for its map and adding the summary, which is worked out on each call and not
 * stored.
 */
#include "lesson.h"

#include "backend/json_decode.h"

#include <QVariantList>

Lesson Lesson::fromJson(const QJsonObject &o)
{
    Lesson l;
    l.id = readText(readFirst(o, {"IDLesson"}));
    l.chapterId = readText(readFirst(o, {"IDChapter"}));
    l.title = readText(readFirst(o, {"Title"}));
    l.parts = readObjectList<VideoPart>(o.value(QLatin1StringView("lstPart")), &VideoPart::fromJson);
    l.resources = readObjectList<LessonResource>(o.value(QLatin1StringView("Resources")), &LessonResource::fromJson);
    l.duration = readText(readFirst(o, {"Duration"}));
    return l;
}

// Pieces are collected first and joined last, so separators stand only between pieces that exist:
// no videos, one document and "12:30" give "1 tài liệu · 12:30".
QString Lesson::summary() const
{
    QStringList pieces;
    if (!parts.isEmpty())
        pieces << QString::number(parts.size()) + QStringLiteral(" video");
    if (!resources.isEmpty())
        pieces << QString::number(resources.size()) + QStringLiteral(" tài liệu");
    // Tested before the duration is added, so a lesson with a duration but no content still says
    // so: "Chưa có nội dung · 12:30".
    if (pieces.isEmpty())
        pieces << QStringLiteral("Chưa có nội dung");
    if (!duration.isEmpty())
        pieces << duration;
    return pieces.join(QStringLiteral(" · "));
}

QVariantMap Lesson::toVariantMap() const
{
    QVariantList partMaps;
    partMaps.reserve(parts.size());
    // The row number is the position plus one. Videos and documents are counted separately, so
    // both start at 1.
    for (int i = 0; i < parts.size(); ++i)
        partMaps.append(parts[i].toVariantMap(i + 1));
    QVariantList resourceMaps;
    resourceMaps.reserve(resources.size());
    for (int i = 0; i < resources.size(); ++i)
        resourceMaps.append(resources[i].toVariantMap(i + 1));
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("chapterId"), chapterId},
        {QStringLiteral("title"), title},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("summary"), summary()},
        {QStringLiteral("parts"), partMaps},
        {QStringLiteral("resources"), resourceMaps},
    };
}

bool Lesson::operator==(const Lesson &o) const
{
    return id == o.id && chapterId == o.chapterId && title == o.title && parts == o.parts
        && resources == o.resources && duration == o.duration;
}
