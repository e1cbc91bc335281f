/*
 * Reads the extra-volume factor from the configuration, falling back to the default for unusable
 * values.
 */
#include "playback/video/extra_volume_multiplier.h"

#include "backend/json_decode.h"
#include "core/app_config.h"

#include <cmath>

double readExtraVolumeMultiplier(const QJsonValue &value)
{
    const std::optional<double> n = readReal(value);
    // 1.5 and 1000 are kept, while 1, 0.5 and 1001 give the default of 3.
    if (n && std::isfinite(*n) && *n > 1.0 && *n <= 1000.0)
        return *n;
    return kDefaultExtraVolumeMultiplier;
}

double configuredExtraVolumeMultiplier()
{
    return readExtraVolumeMultiplier(AppConfig::current().value(QStringLiteral("extraVolumeMultiplier")));
}
