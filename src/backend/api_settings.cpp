/*
 * Translates the connection settings between their JSON section and the struct. Keys are read one
 * by one, each with its own fallback, so a section that sets only the time-out keeps the built-in
 * addresses.
 */
#include "backend/api_settings.h"

#include "backend/json_decode.h"
#include "core/app_config.h"

ApiSettings ApiSettings::fromJson(const QJsonObject &section)
{
    const ApiSettings defaults;
    ApiSettings settings;
    settings.apiBaseUrl = readOptionalText(section.value(QStringLiteral("apiBaseUrl"))).value_or(defaults.apiBaseUrl);
    settings.webBaseUrl = readOptionalText(section.value(QStringLiteral("webBaseUrl"))).value_or(defaults.webBaseUrl);
    settings.timeout = readClampedInt(section.value(QStringLiteral("timeout")), defaults.timeout);
    return settings;
}

// Uses the same keys as fromJson(), so what is written here can be read back there.
QJsonObject ApiSettings::toJson() const
{
    return {{QStringLiteral("apiBaseUrl"), apiBaseUrl},
            {QStringLiteral("webBaseUrl"), webBaseUrl},
            {QStringLiteral("timeout"), timeout}};
}

ApiSettings ApiSettings::configured()
{
    // A configuration without this section counts as an empty object, which gives the defaults
    // throughout.
    return fromJson(AppConfig::current().section(QStringLiteral("zxr")).value_or(QJsonObject()));
}
