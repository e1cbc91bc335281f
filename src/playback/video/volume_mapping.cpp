/*
 * Turns a base volume and an optional multiplier into the pair of values libmpv needs, and checks
 * the numbers that go in and come back. Bad input ends in an exception, so a caller never gets a
 * half-filled plan.
 */
#include "playback/video/volume_mapping.h"

#include "playback/video/video_controller_error.h"
#include "playback/video/video_text_format.h"

#include <algorithm>
#include <cmath>

double mpvVolumeForGain(double gain)
{
    return 100.0 * (gain == 1.0 ? 1.0 : std::cbrt(gain));
}

void validateBaseVolume(double volume)
{
    if (!std::isfinite(volume) || volume < 0.0 || volume > 100.0)
        throw VideoRangeError(QStringLiteral("volume"), QStringLiteral("Must be between 0.0 and 100.0."));
}

void validateMultiplier(double multiplier)
{
    if (!std::isfinite(multiplier) || multiplier <= 0.0)
        throw VideoArgumentError(QStringLiteral("multiplier"), QStringLiteral("Must be a positive, finite number."));
}

VolumePlan planVolume(double baseVolume, bool extra, double multiplier)
{
    validateMultiplier(multiplier);
    // Base 50 with an active multiplier of 8 gives gain 4 and a target of about 158.74.
    const double gain = baseVolume / 100.0 * (extra ? multiplier : 1.0);
    VolumePlan plan;
    plan.target = gain == 0.0 ? 0.0 : mpvVolumeForGain(gain);
    if (plan.target > kMpvVolumeCeiling) {
        throw VideoRangeError(QStringLiteral("multiplier"),
                              QStringLiteral("Must not exceed 1000× because mpv volume-max is 1000.0."));
    }
    // Taken from the multiplier alone, so switching extra volume on or off leaves it unchanged.
    // Multiplier 8 gives 200, and 2 gives 150 because ceil(125.99) is below the floor.
    const double ceiling = std::max(150.0, std::ceil(mpvVolumeForGain(multiplier)));
    plan.volumeMax = QString::number(qint64(ceiling));
    return plan;
}

double parseMpvNumber(const QString &property, const std::optional<QString> &answer)
{
    bool ok = false;
    const double value = answer ? answer->trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value)) {
        throw VideoStateError(QStringLiteral("libmpv returned invalid %1 value: \"%2\".")
                                  .arg(property, answer.value_or(QStringLiteral("null"))));
    }
    return value;
}
