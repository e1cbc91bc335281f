/*
 * Assembles the nested map of default settings, one section for each top-level key. Addresses come
 * from build macros and the builtinApi helpers, while limits, switches and contact entries are
 * literals here. The map is built afresh on each call and returned by value, so a caller can
 * change its copy without affecting another.
 */
#include "app/builtin_config.h"

#include "updates/update_setting_readers.h"

#include "build_config.h"

#include <QStringList>

namespace {

// fromLatin1 turns each byte into one character, so both arguments must stay within Latin-1.
// Accented UTF-8 text would come out garbled.
QVariantMap option(const char *provider, const char *info)
{
    return {{QStringLiteral("provider"), QString::fromLatin1(provider)},
            {QStringLiteral("info"), QString::fromLatin1(info)}};
}

} // namespace

QVariantMap builtinConfigMap()
{
    // Both update sections take this same list, so their allowed hosts cannot drift apart.
    const QStringList apiHost{builtinApiHost()};
    // The literals fix the stored types: 30 is held as an int and 10.0 as a double.
    return {
        {QStringLiteral("zxr"),
         QVariantMap{{QStringLiteral("apiBaseUrl"), QStringLiteral(ZXR_BUILTIN_API_BASE_URL)},
                     {QStringLiteral("webBaseUrl"), QStringLiteral(ZXR_BUILTIN_WEB_BASE_URL)},
                     {QStringLiteral("timeout"), 30}}},
        {QStringLiteral("extraVolumeMultiplier"), 10.0},
        {QStringLiteral("seekPolicy"),
         QVariantMap{{QStringLiteral("maxSeekCount"), 200}, {QStringLiteral("minSeekIntervalMs"), 400}}},
        {QStringLiteral("desktopUpdate"),
         QVariantMap{{QStringLiteral("enabled"), true},
                     {QStringLiteral("macosFeedUrl"), builtinApiAddress("/desktop/updates/macos")},
                     {QStringLiteral("windowsFeedUrl"), builtinApiAddress("/desktop/updates/windows")},
                     {QStringLiteral("scheduledCheckSeconds"), 86400},
                     {QStringLiteral("allowedHosts"), apiHost}}},
        {QStringLiteral("mobileUpdate"),
         QVariantMap{{QStringLiteral("enabled"), true},
                     {QStringLiteral("androidCheckUrl"), builtinApiAddress("/mobile/updates/android")},
                     {QStringLiteral("iosCheckUrl"), builtinApiAddress("/mobile/updates/ios")},
                     {QStringLiteral("allowedHosts"), apiHost}}},
        {QStringLiteral("openChat"),
         QVariantMap{{QStringLiteral("enabled"), true},
                     {QStringLiteral("options"),
                      QVariantList{option("zalo", "0901234567"),
                                   option("messenger", "1000123456789012"),
                                   option("phone", "+84901234567")}}}},
    };
}
