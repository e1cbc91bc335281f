/*
 * Reads a lesson's document from catalogue JSON and converts it to and from the map form used for
 * rows. The row title is derived from the caller's number and is not read back.
 */
#include "lesson_resource.h"

#include "catalogue_fields.h"

using namespace CatalogueFields;

LessonResource LessonResource::fromJson(const QJsonObject &o)
{
    LessonResource r;
    r.id = text(o, {"ID", "id"});
    r.name = text(o, {"Name", "name"});
    r.link = text(o, {"Link", "link"});
    // Only a value reading as the whole number 1 marks it; the flag true does not.
    r.downloaded = wholeNumber(o, {"Downloaded", "downloaded"}) == 1;
    return r;
}

QString LessonResource::rowTitle(int number) const
{
    // The number is filled in before the name is appended, so a "%1" within a name stays as
    // written. Number 3 and name "Đề thi" give "Tài liệu 3: Đề thi".
    return QStringLiteral("Tài liệu %1: ").arg(number) + name;
}

QVariantMap LessonResource::toVariantMap(int number) const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("link"), link},
        {QStringLiteral("downloaded"), downloaded},
        {QStringLiteral("rowTitle"), rowTitle(number)},
    };
}

LessonResource LessonResource::fromVariantMap(const QVariantMap &m)
{
    LessonResource r;
    r.id = m.value(QStringLiteral("id")).toString();
    r.name = m.value(QStringLiteral("name")).toString();
    r.link = m.value(QStringLiteral("link")).toString();
    r.downloaded = m.value(QStringLiteral("downloaded")).toBool();
    return r;
}
