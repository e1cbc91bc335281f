/*
 * Builds the mobile update settings from the built-in API address, a JSON section or the loaded
 * configuration. The constructor supplies the defaults, fromJson() lays the usable fields over
 * them, and toJson() writes the same four keys back, so a key renamed in one has to be renamed in
 * the other.
 */
#include "updates/mobile_update_settings.h"

#include "updates/update_setting_readers.h"

#include "backend/json_decode.h"
#include "core/app_config.h"

#include <QJsonArray>

MobileUpdateSettings::MobileUpdateSettings()
    : androidCheckUrl(builtinApiAddress("/mobile/updates/android")),
      iosCheckUrl(builtinApiAddress("/mobile/updates/ios")),
      allowedHosts{builtinApiHost()}
{
}

MobileUpdateSettings MobileUpdateSettings::fromJson(const QJsonObject &section)
{
    // An untouched copy supplies the fallbacks: a blank androidCheckUrl gives the built-in
    // address, an empty host list the built-in host.
    const MobileUpdateSettings defaults;
    MobileUpdateSettings settings;
    settings.enabled = readFlag(section.value(QStringLiteral("enabled")), defaults.enabled);
    settings.androidCheckUrl = readTrimmedText(section.value(QStringLiteral("androidCheckUrl")), defaults.androidCheckUrl);
    settings.iosCheckUrl = readTrimmedText(section.value(QStringLiteral("iosCheckUrl")), defaults.iosCheckUrl);
    settings.allowedHosts = readAllowedHosts(section.value(QStringLiteral("allowedHosts")), defaults.allowedHosts);
    return settings;
}

QJsonObject MobileUpdateSettings::toJson() const
{
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("androidCheckUrl"), androidCheckUrl},
            {QStringLiteral("iosCheckUrl"), iosCheckUrl},
            {QStringLiteral("allowedHosts"), QJsonArray::fromStringList(allowedHosts)}};
}

MobileUpdateSettings MobileUpdateSettings::configured()
{
    // With no such section the empty object leaves every field at its default, so the check stays
    // enabled.
    return fromJson(AppConfig::current().section(QStringLiteral("mobileUpdate")).value_or(QJsonObject()));
}
