#pragma once

#include <QString>
#include <optional>

// The arithmetic of base volume and extra volume on libmpv's cubic volume scale.

inline constexpr double kMpvVolumeCeiling = 1000.0;
inline constexpr double kVolumeTolerance = 0.001;

// libmpv volume giving the amplitude factor gain: 100 x cube root (exactly 100 for gain 1).
double mpvVolumeForGain(double gain);

// Throws VideoRangeError on `volume` unless 0 <= volume <= 100 and finite.
void validateBaseVolume(double volume);
// Throws VideoArgumentError on `multiplier` unless finite and above 0.
void validateMultiplier(double multiplier);

struct VolumePlan
{
    double target = 0;  // value for libmpv's `volume`
    QString volumeMax;  // value for libmpv's `volume-max`, a whole number
};

// What to send libmpv for base volume (0..100) with or without extra volume. Validates the
// multiplier and refuses a target above libmpv's ceiling.
VolumePlan planVolume(double baseVolume, bool extra, double multiplier);

// A property read back from libmpv as a finite number; throws VideoStateError otherwise.
double parseMpvNumber(const QString &property, const std::optional<QString> &answer);
