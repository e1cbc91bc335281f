#pragma once

#include "core/app_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

// An answer that is not the JSON the caller expected.
class JsonFormatError : public AppError
{
public:
    using AppError::AppError;
};

// The one tolerant reader of the service's JSON (API answers, player page attributes, stored
// records). Every subsystem reads fields through these functions, so numbers, texts and key
// aliases are read alike everywhere.

// Turns an answer into one JSON object. A text may carry noise before the first brace or
// bracket (PHP notices, a BOM); that prefix is dropped. Throws JsonFormatError.
QJsonObject decodeJsonObject(const QString &text);
QJsonObject decodeJsonObject(const QVariant &value);
QJsonObject decodeJsonObject(const QJsonValue &value);

// Any JSON text, a scalar at the top included (QJsonDocument alone only takes arrays and
// objects). Throws JsonFormatError with the parser's message.
QJsonValue parseJsonValue(const QString &text);

// How integers written as texts may look.
enum class IntegerTexts {
    decimal,      // an optional sign and decimal digits
    decimalOrHex, // the same, or "0x" and hexadecimal digits after the sign
};

// Integer field: an integer is returned unchanged (all 64 bits), another number is truncated
// toward zero, a text is trimmed and parsed; a text that does not parse, a number beyond 64 bits
// and anything else (absent, flag, list, object) give the fallback.
qint64 readInt(const QJsonValue &value, qint64 fallback, IntegerTexts texts = IntegerTexts::decimal);
// readInt for a field held in 32 bits: a value beyond that range (a number of any size) is held
// at the nearer end, so a huge count stays huge instead of wrapping or falling back.
int readClampedInt(const QJsonValue &value, int fallback, IntegerTexts texts = IntegerTexts::decimal);

// Flag field: a flag is taken unchanged, a number is true unless it is 0, a text is trimmed and
// lower-cased ("true", "1", "yes" are true; "false", "0", "no" are false); any other text or value
// gives the fallback.
bool readFlag(const QJsonValue &value, bool fallback);
// Real number field: a number as it is, a text trimmed and parsed as a real number; nothing for a
// text that does not parse and for anything else.
std::optional<double> readReal(const QJsonValue &value);

// Text form of a value: texts as they are (not trimmed); numbers in plain decimal, never with
// an exponent (an id sent as the number 1000000 reads "1000000", 2.5 reads "2.5"); flags as
// "true"/"false"; lists and objects as compact JSON; null and absent give the empty text.
QString jsonTextForm(const QJsonValue &value);
// Absent and null give the empty text; anything else its text form.
QString readText(const QJsonValue &value);
// Absent and null stay absent; anything else gives its text form.
std::optional<QString> readOptionalText(const QJsonValue &value);

// The value under `first`, or under `second` when `first` is missing or null ("isLock"/"IsLock").
QJsonValue readAlias(const QJsonObject &object, const QString &first, const QString &second);
// The value of the first key that is present and not null; undefined when none is.
QJsonValue readFirst(const QJsonObject &object, std::initializer_list<const char *> keys);

// Every object element of `value` (when it is a list) read as a record; other elements are skipped.
template<class Record, class Reader>
QList<Record> readObjectList(const QJsonValue &value, Reader read)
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
