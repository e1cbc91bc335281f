#pragma once

#include "core/app_error.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <optional>

// An answer that is not the JSON object the caller expected.
class JsonFormatError : public AppError
{
public:
    using AppError::AppError;
};

// Turns an answer into one JSON object. A text may carry noise before the first brace or
// bracket (PHP notices, a BOM); that prefix is dropped. Throws JsonFormatError.
QJsonObject decodeJsonObject(const QString &text);
QJsonObject decodeJsonObject(const QVariant &value);
QJsonObject decodeJsonObject(const QJsonValue &value);

// Tolerant field readers: the API sends numbers as numbers or as texts.
int readInt(const QJsonValue &value, int fallback);
QString readText(const QJsonValue &value);
std::optional<QString> readOptionalText(const QJsonValue &value);

// The value under `first`, or under `second` when `first` is missing or null ("isLock"/"IsLock").
QJsonValue readAlias(const QJsonObject &object, const QString &first, const QString &second);
