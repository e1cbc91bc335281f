/*
 * Builds the seek limits from settings and judges a seek request from the caller's count and last
 * seek time, holding no seek history itself.
 */
#include "playback/player/playback_policy.h"

#include "playback/player/seek_policy_settings.h"

PlaybackPolicy PlaybackPolicy::fromSettings(const SeekPolicySettings &settings)
{
    return {settings.maxSeekCount, std::chrono::milliseconds(settings.minSeekIntervalMs)};
}

SeekDenyReason PlaybackPolicy::decideSeek(std::optional<Clock::time_point> lastSeekAt, Clock::time_point requestedAt,
                                          int seekCount) const
{
    // With a cap of 1000 the seek at count 999 still passes. The cap is tested first, so it is the
    // reason given when both limits apply.
    if (seekCount >= maxSeekCount)
        return SeekDenyReason::atCap;
    // A gap of exactly the interval is allowed; without an earlier seek there is no gap to test.
    if (lastSeekAt && requestedAt - *lastSeekAt < minSeekInterval)
        return SeekDenyReason::tooSoon;
    return SeekDenyReason::none;
}
