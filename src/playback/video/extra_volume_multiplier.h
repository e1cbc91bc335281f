#pragma once

#include <QJsonValue>

// How much louder extra volume plays when nothing usable is configured.
inline constexpr double kDefaultExtraVolumeMultiplier = 3.0;

// The configuration's `extraVolumeMultiplier`: a number, or a text of one, used when it is finite,
// above 1 and at most 1000; otherwise the default.
double readExtraVolumeMultiplier(const QJsonValue &value);
// The value of the loaded configuration.
double configuredExtraVolumeMultiplier();
