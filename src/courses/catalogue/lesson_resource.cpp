/*
 * Converts an attached document between the service's JSON, the record and the map a page holds.
 * The two map methods share their keys, so a document handed to a page can be rebuilt from its
 * map; the row title depends on the position and is not read back.
 */
#include "lesson_resource.h"

#include "backend/json_decode.h"

LessonResource LessonResource::fromJson(const QJsonObject &o)
{
    LessonResource r;
    r.id = readText(readFirst(o, {"ID", "id"}));
    r.name = readText(readFirst(o, {"Name", "name"}));
    r.link = readText(readFirst(o, {"Link", "link"}));
    // Only a value reading as the whole number 1 marks it; the flag true does not.
    r.downloaded = readInt(readFirst(o, {"Downloaded", "downloaded"}), 0, IntegerTexts::decimalOrHex) == 1;
    return r;
}

QString LessonResource::rowTitle(int number) const
{
    // The number is filled in before the name is appended, so a name containing "%1" stays as
    // written.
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
    // A missing key gives an invalid QVariant, which converts to "" or false.
    r.id = m.value(QStringLiteral("id")).toString();
    r.name = m.value(QStringLiteral("name")).toString();
    r.link = m.value(QStringLiteral("link")).toString();
    r.downloaded = m.value(QStringLiteral("downloaded")).toBool();
    return r;
}
