#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

// What the two update sections of the configuration share: their defaults follow the built-in
// API address, and their addresses and allowed hosts are read alike.

// The built-in API address followed by `path`.
QString builtinApiAddress(const char *path);
// Host name of the built-in API address: the one host update addresses may point at by default.
QString builtinApiHost();

// The value's text form, trimmed; `fallback` when that is empty (missing and null included).
QString readTrimmedText(const QJsonValue &value, const QString &fallback);
// A list gives each element's text form, empty ones dropped (not trimmed); a text is split at its
// commas, each piece trimmed and empty ones dropped; anything else, or no host at all, `fallback`.
QStringList readAllowedHosts(const QJsonValue &value, const QStringList &fallback);
