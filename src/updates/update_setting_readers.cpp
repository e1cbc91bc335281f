/*
 * Reads configuration values leniently for the update settings and derives their defaults from the
 * API address set at build time. The readers report no error; an unusable value simply yields the
 * caller's fallback.
 */
#include "updates/update_setting_readers.h"

#include "backend/json_decode.h"
#include "build_config.h"

#include <QJsonArray>
#include <QUrl>

QString builtinApiAddress(const char *path)
{
    return QStringLiteral(ZXR_BUILTIN_API_BASE_URL) + QLatin1String(path);
}

QString builtinApiHost()
{
    return QUrl(QStringLiteral(ZXR_BUILTIN_API_BASE_URL)).host();
}

QString readTrimmedText(const QJsonValue &value, const QString &fallback)
{
    const QString text = jsonTextForm(value).trimmed();
    return text.isEmpty() ? fallback : text;
}

QStringList readAllowedHosts(const QJsonValue &value, const QStringList &fallback)
{
    QStringList hosts;
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            const QString host = jsonTextForm(element);
            if (!host.isEmpty())
                hosts.append(host);
        }
    } else if (value.isString()) {
        // For example, "a.example, ,b.example" gives two hosts, the blank piece between the commas
        // being dropped.
        for (const QString &piece : value.toString().split(QLatin1Char(','))) {
            const QString host = piece.trimmed();
            if (!host.isEmpty())
                hosts.append(host);
        }
    }
    // An empty list therefore cannot be used to forbid every host.
    return hosts.isEmpty() ? fallback : hosts;
}
