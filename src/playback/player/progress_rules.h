#pragma once

#include <chrono>
#include <optional>

// When a playback position is worth remembering. All three limits are 5 seconds: too near the
// start is not worth resuming, too near the end means the video was watched, and smaller moves
// are not worth a write.
namespace progress_rules {

inline constexpr std::chrono::milliseconds kMinPosition{5000};
inline constexpr std::chrono::milliseconds kEndMargin{5000};
inline constexpr std::chrono::milliseconds kMinChange{5000};

// position >= 5 s and, once the duration is known, position < duration - 5 s.
bool isWorthKeeping(std::chrono::milliseconds position, std::chrono::milliseconds duration);

// Worth keeping, and at least 5 s away from the last saved position (or nothing saved yet).
bool isChangedEnough(std::chrono::milliseconds position, std::chrono::milliseconds duration,
                     std::optional<std::chrono::milliseconds> lastSaved);

} // namespace progress_rules
