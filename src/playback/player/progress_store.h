#pragma once

#include "playback/player/progress_key.h"

#include <chrono>
#include <memory>
#include <optional>

class PreferenceStore;

// Where each video was left, in the preference store: one integer of milliseconds per video.
// Failures are never reported to the student; they only make a position be forgotten.
class ProgressStore
{
public:
    explicit ProgressStore(std::shared_ptr<PreferenceStore> preferences);

    // Absent for a missing, non-positive or non-integer entry.
    std::optional<std::chrono::milliseconds> load(const ProgressKey &key) const;
    // A position of 0 or less removes the entry. False when the file could not be written.
    bool save(const ProgressKey &key, std::chrono::milliseconds position);
    bool remove(const ProgressKey &key);

private:
    std::shared_ptr<PreferenceStore> m_preferences;
};
