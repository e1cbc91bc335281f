/*
 * Turns loosely typed JSON into C++ values, in two stages: find and parse the object in an answer,
 * then convert its fields one at a time. The decodeJsonObject overloads unwrap their input and
 * hand texts to the QString one, which cuts the prefix and calls parseJsonValue; failures there
 * throw JsonFormatError. The field readers report an unusable value through the caller's fallback,
 * nullopt or an empty text instead. No state is kept between calls.
 */
#include "json_decode.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A missing key reads as undefined and an explicit null as null; the readers treat both alike.
bool isAbsent(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

bool holdsInteger(const QJsonValue &value)
{
    return value.toVariant().typeId() == QMetaType::LongLong;
}

// Used in error messages only; the names follow Qt's meta types, so they read like the typeName()
// used for a QVariant.
QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return holdsInteger(value) ? QStringLiteral("qlonglong") : QStringLiteral("double");
    case QJsonValue::String:
        return QStringLiteral("QString");
    case QJsonValue::Array:
        return QStringLiteral("QJsonArray");
    case QJsonValue::Object:
        return QStringLiteral("QJsonObject");
    }
    return QStringLiteral("unknown");
}

// 2^63 as a double: every finite double below it in magnitude truncates into a qint64.
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<qint64> wholeFromDouble(double value)
{
    const double truncated = std::trunc(value);
    // The bounds differ because -2^63 fits a qint64 and 2^63 does not. Casting a double outside
    // them is undefined behaviour, so this test must come before the cast.
    if (!std::isfinite(truncated) || truncated >= kInt64Limit || truncated < -kInt64Limit)
        return std::nullopt;
    return qint64(truncated);
}

std::optional<qint64> parseIntegerText(QStringView text, IntegerTexts texts)
{
    text = text.trimmed();
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    int base = 10;
    // The size test leaves a bare "0x" in base 10, where the digit check then rejects the "x".
    if (texts == IntegerTexts::decimalOrHex && digits.size() > 2 && digits.front() == u'0'
        && (digits[1] == u'x' || digits[1] == u'X')) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Only digits of the base: QString's parser alone would also take blanks, signs and "0x".
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        const bool digit = u >= u'0' && u <= u'9';
        const bool hexLetter = base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
        if (!digit && !hexLetter)
            return std::nullopt;
    }
    // The sign is read from the text, since digits no longer has it. For hexadecimal it is put
    // back in front of the bare digits: "-0x10" becomes "-10" in base 16, which is -16.
    const bool negative = text.front() == u'-';
    bool ok = false;
    // Parsed with its sign, so that the most negative value fits.
    const qint64 parsed = base == 10 ? text.toLongLong(&ok, 10)
                                     : ((negative ? QStringLiteral("-") : QString()) + digits.toString()).toLongLong(&ok, 16);
    // Digits alone do not guarantee a fit: "9223372036854775808" passes the loop above and
    // overflows here.
    if (!ok)
        return std::nullopt;
    return parsed;
}

QString numberText(const QJsonValue &value)
{
    if (holdsInteger(value))
        return QString::number(value.toInteger());
    const double d = value.toDouble();
    // Whole numbers within 64 bits print through qint64; larger ones fall through to the fixed
    // notation below.
    if (std::trunc(d) == d) {
        if (const auto whole = wholeFromDouble(d))
            return QString::number(*whole);
    }
    // Shortest digits that read back as the same number, in fixed notation.
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QJsonValue parseJsonValue(const QString &text)
{
    // A scalar is wrapped in brackets so that QJsonDocument accepts it: "42" is parsed as "[42]"
    // and its only element returned.
    const bool container = text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('['));
    const QByteArray utf8 = container ? text.toUtf8() : (QLatin1Char('[') + text + QLatin1Char(']')).toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        // The added bracket shifts the parser's offset by one; the caller's text needs it shifted
        // back, but not below 0.
        const int offset = container ? error.offset : std::max(0, error.offset - 1);
        throw JsonFormatError(QStringLiteral("FormatException: %1 (at offset %2)").arg(error.errorString()).arg(offset));
    }
    if (container)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QJsonArray wrapped = document.array();
    // Wrapping would let "1,2" pass as two elements and an empty text as none; neither is one JSON
    // value.
    if (wrapped.size() != 1)
        throw JsonFormatError(QStringLiteral("FormatException: unexpected character (at offset 0)"));
    return wrapped.first();
}

QJsonObject decodeJsonObject(const QString &text)
{
    QString trimmed = text.trimmed();
    const qsizetype brace = trimmed.indexOf(QLatin1Char('{'));
    const qsizetype bracket = trimmed.indexOf(QLatin1Char('['));
    // The earlier of the two marks is the start. A missing one is -1, so with just one present the
    // larger index is the right one: in "Notice {"a":[1]}" the brace is at 7 and the bracket at
    // 12, so 7 wins.
    qsizetype start = -1;
    if (brace >= 0 && bracket >= 0)
        start = std::min(brace, bracket);
    else
        start = std::max(brace, bracket);
    // With no mark at all the text stays whole, so a scalar such as "42" still parses and the
    // error below can name its type.
    if (start > 0)
        trimmed = trimmed.mid(start);
    if (trimmed.isEmpty())
        throw JsonFormatError(QStringLiteral("Expected JSON object, got empty string"));
    const QJsonValue parsed = parseJsonValue(trimmed);
    if (parsed.isObject())
        return parsed.toObject();
    // A list ends here too, and so does a JSON string, even one whose content is an object: texts
    // are decoded one level deep.
    throw JsonFormatError(QStringLiteral("Expected JSON object string, got decoded ") + jsonTypeName(parsed));
}

QJsonObject decodeJsonObject(const QJsonValue &value)
{
    if (isAbsent(value))
        throw JsonFormatError(QStringLiteral("Expected JSON object, got null"));
    if (value.isObject())
        return value.toObject();
    // The object may have been sent as a JSON text inside a string field.
    if (value.isString())
        return decodeJsonObject(value.toString());
    throw JsonFormatError(QStringLiteral("Expected JSON object, got ") + jsonTypeName(value));
}

QJsonObject decodeJsonObject(const QVariant &value)
{
    const int type = value.typeId();
    if (!value.isValid() || type == QMetaType::Nullptr)
        throw JsonFormatError(QStringLiteral("Expected JSON object, got null"));
    switch (type) {
    case QMetaType::QString:
        return decodeJsonObject(value.toString());
    case QMetaType::QJsonValue:
        return decodeJsonObject(value.toJsonValue());
    case QMetaType::QJsonObject:
        return value.toJsonObject();
    case QMetaType::QJsonDocument: {
        const QJsonDocument document = value.toJsonDocument();
        if (document.isObject())
            return document.object();
        // A document holding a list, or nothing, leaves the switch for the error below.
        break;
    }
    case QMetaType::QVariantMap:
        return QJsonObject::fromVariantMap(value.toMap());
    case QMetaType::QVariantHash:
        return QJsonObject::fromVariantHash(value.toHash());
    // A QByteArray also ends up here, so raw bytes must be turned into a QString by the caller.
    default:
        break;
    }
    throw JsonFormatError(QStringLiteral("Expected JSON object, got ") + QString::fromLatin1(value.typeName()));
}

qint64 readInt(const QJsonValue &value, qint64 fallback, IntegerTexts texts)
{
    if (value.isDouble()) {
        // Going through double would change large ids: 9007199254740993 would come back as
        // 9007199254740992.
        if (holdsInteger(value))
            return value.toInteger();
        return wholeFromDouble(value.toDouble()).value_or(fallback);
    }
    if (value.isString())
        return parseIntegerText(value.toString(), texts).value_or(fallback);
    return fallback;
}

int readClampedInt(const QJsonValue &value, int fallback, IntegerTexts texts)
{
    constexpr qint64 lowest = std::numeric_limits<int>::min();
    constexpr qint64 highest = std::numeric_limits<int>::max();
    // Fractional or huge doubles are clamped here because readInt would give the fallback for
    // those beyond 64 bits: 1e30 must become 2147483647.
    if (value.isDouble() && !holdsInteger(value)) {
        const double truncated = std::trunc(value.toDouble());
        // std::clamp passes NaN through, and casting that to int is undefined; infinities do clamp
        // to an end.
        if (std::isnan(truncated))
            return fallback;
        return int(std::clamp(truncated, double(lowest), double(highest)));
    }
    // Integers and texts are clamped after reading, so "5000000000" gives 2147483647, but a text
    // too long for 64 bits still gives the fallback. The fallback is an int and passes unchanged.
    return int(std::clamp<qint64>(readInt(value, fallback, texts), lowest, highest));
}

bool readFlag(const QJsonValue &value, bool fallback)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (!value.isString())
        return fallback;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    // Texts are stricter than numbers: the number 2 is true, the text "2" lands here.
    return fallback;
}

std::optional<double> readReal(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double parsed = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return parsed;
}

QString jsonTextForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

std::optional<QString> readOptionalText(const QJsonValue &value)
{
    // Must be tested before converting: jsonTextForm would make null indistinguishable from an
    // empty text.
    if (isAbsent(value))
        return std::nullopt;
    return jsonTextForm(value);
}

QString readText(const QJsonValue &value)
{
    return jsonTextForm(value);
}

QJsonValue readAlias(const QJsonObject &object, const QString &first, const QString &second)
{
    const QJsonValue value = object.value(first);
    // Only absence moves on to the second name; false, 0 or "" under the first one is an answer.
    if (!isAbsent(value))
        return value;
    return object.value(second);
}

QJsonValue readFirst(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        // Keys are read as Latin-1, so a UTF-8 literal with other characters would not match.
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (!isAbsent(value))
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}
