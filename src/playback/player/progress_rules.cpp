/*
 * Filters playback positions before they are written; the change test builds on the worth-keeping
 * test.
 */
#include "playback/player/progress_rules.h"

#include <cstdlib>

namespace progress_rules {

bool isWorthKeeping(std::chrono::milliseconds position, std::chrono::milliseconds duration)
{
    // With a duration of 60000, 54999 is kept and 55000 is not.
    if (position < kMinPosition)
        return false;
    // A duration below one microsecond is not known yet.
    return duration.count() <= 0 || position < duration - kEndMargin;
}

bool isChangedEnough(std::chrono::milliseconds position, std::chrono::milliseconds duration,
                     std::optional<std::chrono::milliseconds> lastSaved)
{
    if (!isWorthKeeping(position, duration))
        return false;
    // With 60000 saved, 64999 is refused, while 65000 and 55000 both pass.
    return !lastSaved || std::llabs((position - *lastSaved).count()) >= kMinChange.count();
}

} // namespace progress_rules
