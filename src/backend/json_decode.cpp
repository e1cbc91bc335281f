#include "json_decode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

bool isAbsent(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return value.toVariant().typeId() == QMetaType::LongLong ? QStringLiteral("qlonglong")
                                                                 : QStringLiteral("double");
    case QJsonValue::String:
        return QStringLiteral("QString");
    case QJsonValue::Array:
        return QStringLiteral("QJsonArray");
    case QJsonValue::Object:
        return QStringLiteral("QJsonObject");
    }
    return QStringLiteral("unknown");
}

// Parses any JSON text, scalars included (QJsonDocument only takes arrays and objects at the top).
QJsonValue parseJson(const QString &text)
{
    const bool container = text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('['));
    const QByteArray utf8 = container ? text.toUtf8() : (QLatin1Char('[') + text + QLatin1Char(']')).toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        const int offset = container ? error.offset : std::max(0, error.offset - 1);
        throw JsonFormatError(QStringLiteral("FormatException: %1 (at offset %2)").arg(error.errorString()).arg(offset));
    }
    if (container)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QJsonArray wrapped = document.array();
    if (wrapped.size() != 1)
        throw JsonFormatError(QStringLiteral("FormatException: unexpected character (at offset 0)"));
    return wrapped.first();
}

} // namespace

QJsonObject decodeJsonObject(const QString &text)
{
    QString trimmed = text.trimmed();
    const qsizetype brace = trimmed.indexOf(QLatin1Char('{'));
    const qsizetype bracket = trimmed.indexOf(QLatin1Char('['));
    qsizetype start = -1;
    if (brace >= 0 && bracket >= 0)
        start = std::min(brace, bracket);
    else
        start = std::max(brace, bracket);
    if (start > 0)
        trimmed = trimmed.mid(start);
    if (trimmed.isEmpty())
        throw JsonFormatError(QStringLiteral("Expected JSON object, got empty string"));
    const QJsonValue parsed = parseJson(trimmed);
    if (parsed.isObject())
        return parsed.toObject();
    throw JsonFormatError(QStringLiteral("Expected JSON object string, got decoded ") + jsonTypeName(parsed));
}

QJsonObject decodeJsonObject(const QJsonValue &value)
{
    if (isAbsent(value))
        throw JsonFormatError(QStringLiteral("Expected JSON object, got null"));
    if (value.isObject())
        return value.toObject();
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
        break;
    }
    case QMetaType::QVariantMap:
        return QJsonObject::fromVariantMap(value.toMap());
    case QMetaType::QVariantHash:
        return QJsonObject::fromVariantHash(value.toHash());
    default:
        break;
    }
    throw JsonFormatError(QStringLiteral("Expected JSON object, got ") + QString::fromLatin1(value.typeName()));
}

int readInt(const QJsonValue &value, int fallback)
{
    if (value.isDouble()) {
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong) {
            const qlonglong whole = number.toLongLong();
            if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
                return fallback;
            return int(whole);
        }
        const double truncated = std::trunc(value.toDouble());
        if (!std::isfinite(truncated) || truncated < std::numeric_limits<int>::min()
            || truncated > std::numeric_limits<int>::max())
            return fallback;
        return int(truncated);
    }
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        // Decimal digits with an optional sign only: toInt alone would also take other forms.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        if (!decimal.match(text).hasMatch())
            return fallback;
        bool ok = false;
        const int parsed = text.toInt(&ok, 10);
        return ok ? parsed : fallback;
    }
    return fallback;
}

std::optional<QString> readOptionalText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return value.toVariant().toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

QString readText(const QJsonValue &value)
{
    return readOptionalText(value).value_or(QString());
}

QJsonValue readAlias(const QJsonObject &object, const QString &first, const QString &second)
{
    const QJsonValue value = object.value(first);
    if (!isAbsent(value))
        return value;
    return object.value(second);
}
