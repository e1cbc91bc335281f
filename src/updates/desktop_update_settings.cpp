/*
 * Converts the desktop update settings between JSON and a struct whose defaults come from the
 * built-in API address. configured() passes the loaded section through fromJson(), so defaults are
 * applied in one place. toJson() writes the same five keys that fromJson() reads; a renamed key
 * has to change in both, or the value falls back to its default when read again.
 */
#include "updates/desktop_update_settings.h"

#include "updates/update_setting_readers.h"

#include "backend/json_decode.h"
#include "core/app_config.h"

#include <QJsonArray>

DesktopUpdateSettings::DesktopUpdateSettings()
    : macosFeedUrl(builtinApiAddress("/desktop/updates/macos")),
      windowsFeedUrl(builtinApiAddress("/desktop/updates/windows")),
      allowedHosts{builtinApiHost()}
{
}

DesktopUpdateSettings DesktopUpdateSettings::fromJson(const QJsonObject &section)
{
    // An untouched second instance supplies the fallbacks, so no field's result depends on the
    // order of the reads below.
    const DesktopUpdateSettings defaults;
    DesktopUpdateSettings settings;
    settings.enabled = readFlag(section.value(QStringLiteral("enabled")), defaults.enabled);
    settings.macosFeedUrl = readTrimmedText(section.value(QStringLiteral("macosFeedUrl")), defaults.macosFeedUrl);
    settings.windowsFeedUrl = readTrimmedText(section.value(QStringLiteral("windowsFeedUrl")), defaults.windowsFeedUrl);
    settings.scheduledCheckSeconds =
        readClampedInt(section.value(QStringLiteral("scheduledCheckSeconds")), defaults.scheduledCheckSeconds);
    settings.allowedHosts = readAllowedHosts(section.value(QStringLiteral("allowedHosts")), defaults.allowedHosts);
    return settings;
}

QJsonObject DesktopUpdateSettings::toJson() const
{
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("macosFeedUrl"), macosFeedUrl},
            {QStringLiteral("windowsFeedUrl"), windowsFeedUrl},
            {QStringLiteral("scheduledCheckSeconds"), scheduledCheckSeconds},
            {QStringLiteral("allowedHosts"), QJsonArray::fromStringList(allowedHosts)}};
}

DesktopUpdateSettings DesktopUpdateSettings::configured()
{
    // A missing section becomes an empty object, which leaves each field at its default.
    return fromJson(AppConfig::current().section(QStringLiteral("desktopUpdate")).value_or(QJsonObject()));
}
