/*
 * Maps a video's key to one integer in the preference store, where a missing, zero or negative
 * value means that nothing is saved.
 */
#include "playback/player/progress_store.h"

#include "platform/preference_store.h"

ProgressStore::ProgressStore(std::shared_ptr<PreferenceStore> preferences) : m_preferences(std::move(preferences)) {}

std::optional<std::chrono::milliseconds> ProgressStore::load(const ProgressKey &key) const
{
    // Without a preference store, loading finds nothing, and save and remove return false.
    if (!m_preferences)
        return std::nullopt;
    const auto value = m_preferences->getInt(key.preferenceKey());
    if (!value || *value <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(*value);
}

bool ProgressStore::save(const ProgressKey &key, std::chrono::milliseconds position)
{
    if (position.count() <= 0)
        return remove(key);
    return m_preferences && m_preferences->setInt(key.preferenceKey(), position.count());
}

bool ProgressStore::remove(const ProgressKey &key)
{
    return m_preferences && m_preferences->remove(key.preferenceKey());
}
