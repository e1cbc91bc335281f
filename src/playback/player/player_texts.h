#pragma once

#include <QString>
#include <chrono>

// Texts and small decisions of the player's controls, kept out of QML so they can be tested.
namespace player_texts {

// 0:07, 12:30 under one hour; 1:02:09 from one hour on (whole seconds, truncated).
QString timeText(std::chrono::milliseconds position);

// The speeds the menu offers, in order.
inline constexpr double kSpeeds[] = {0.5, 0.75, 1.0, 2.0, 3.0};
// The list value nearest to `speed`; the smaller one wins a tie.
double snapSpeed(double speed);
// "1x", "0.5x", "0.75x".
QString speedText(double speed);

// The extra-volume multiplier without a trailing ".0": 10, 2.5.
QString multiplierText(double multiplier);

enum class VolumeLevel { muted, low, high };
// 0 is muted, below 50 low, from 50 on high.
VolumeLevel volumeLevel(double volume);

// The target of the -10 s / +10 s buttons: position (truncated to milliseconds) plus `delta`,
// 0 when that is 0 or less, the duration when it reaches or passes a known duration.
std::chrono::milliseconds stepTarget(std::chrono::microseconds position, std::chrono::milliseconds duration,
                                     std::chrono::milliseconds delta);
// The progress slider's released value in whole milliseconds.
std::chrono::milliseconds sliderTarget(double valueMs);

} // namespace player_texts
