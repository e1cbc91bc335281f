/*
 * Reads the seek limits from configuration JSON and writes them back; each field falls back alone,
 * so one bad value does not discard the other.
 */
#include "playback/player/seek_policy_settings.h"

#include "backend/json_decode.h"
#include "core/app_config.h"

namespace {

// The integer under `key` when it lies within 0..max, else `fallback`.
int readBounded(const QJsonObject &section, const char *key, int fallback, int max)
{
    // -1 cannot pass the range test below, so it ends as the fallback, while 0 is accepted. An
    // interval of 60001 becomes 300, not 60000.
    const int value = readClampedInt(section.value(QLatin1StringView(key)), -1);
    return value >= 0 && value <= max ? value : fallback;
}

} // namespace

SeekPolicySettings SeekPolicySettings::fromJson(const QJsonObject &section)
{
    const SeekPolicySettings defaults;
    SeekPolicySettings settings;
    settings.maxSeekCount = readBounded(section, "maxSeekCount", defaults.maxSeekCount, 1000);
    settings.minSeekIntervalMs = readBounded(section, "minSeekIntervalMs", defaults.minSeekIntervalMs, 60000);
    return settings;
}

QJsonObject SeekPolicySettings::toJson() const
{
    return {{QStringLiteral("maxSeekCount"), maxSeekCount}, {QStringLiteral("minSeekIntervalMs"), minSeekIntervalMs}};
}

SeekPolicySettings SeekPolicySettings::configured()
{
    // An absent section is read as an empty object, which gives the defaults.
    return fromJson(AppConfig::current().section(QStringLiteral("seekPolicy")).value_or(QJsonObject()));
}
