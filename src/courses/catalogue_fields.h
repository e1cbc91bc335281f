#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>

// Tolerant readers for the catalogue answers: ids arrive as numbers or texts, counts as numbers,
// texts with blanks or hexadecimal texts, and most keys in two spellings.
namespace CatalogueFields {

// Text form of a JSON value: numbers in decimal (a whole number without a fraction), flags as
// "true"/"false", lists and objects as compact JSON; null and missing give "".
QString textOf(const QJsonValue &value);

// The first key whose value is present and not null, in its text form; "" when none has one.
QString text(const QJsonObject &object, std::initializer_list<const char *> keys);

// Whole number: integers as they are, other numbers truncated towards zero, texts trimmed and
// parsed (decimal with optional sign, or "0x" hexadecimal), 0 for everything else.
int wholeNumber(const QJsonValue &value);
int wholeNumber(const QJsonObject &object, std::initializer_list<const char *> keys);

// Every object element of an array read as a child record; anything else is skipped.
template<class Record, class Reader>
QList<Record> list(const QJsonValue &value, Reader read)
{
    QList<Record> result;
    if (!value.isArray())
        return result;
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isObject())
            result.append(read(element.toObject()));
    }
    return result;
}

// Cover picture address: absolute http(s) addresses as given, anything else joined to the web root.
QString resolveCoverUrl(const QString &raw, const QString &webRoot);

} // namespace CatalogueFields
