#pragma once

#include <chrono>
#include <optional>

struct SeekPolicySettings;

// Why a seek request is refused (declaration order is the service's).
enum class SeekDenyReason { none, atCap, tooSoon };

// How often and how fast the student may seek, and how often a failed load is retried.
struct PlaybackPolicy {
    static constexpr int maxLoadRetries = 3;

    int maxSeekCount = 1000;
    std::chrono::milliseconds minSeekInterval{300};

    static PlaybackPolicy fromSettings(const SeekPolicySettings &settings);

    using Clock = std::chrono::system_clock;

    SeekDenyReason decideSeek(std::optional<Clock::time_point> lastSeekAt, Clock::time_point requestedAt,
                              int seekCount) const;

    bool operator==(const PlaybackPolicy &) const = default;
};
