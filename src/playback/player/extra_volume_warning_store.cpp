/*
 * Answers whether a student still has to see the extra-volume warning, looking first in the ids of
 * this run and then in the stored list, and records a confirmation in both.
 */
#include "playback/player/extra_volume_warning_store.h"

#include "platform/preference_store.h"

#include <QStringList>

ExtraVolumeWarningStore::ExtraVolumeWarningStore(std::shared_ptr<PreferenceStore> preferences)
    : m_preferences(std::move(preferences))
{
}

bool ExtraVolumeWarningStore::needsWarning(const QString &userId) const
{
    if (userId.isEmpty())
        return true;
    if (m_warned.contains(userId))
        return false;
    if (!m_preferences)
        return true;
    const QString key = QString::fromLatin1(kKey);
    const auto list = m_preferences->getStringList(key);
    if (!list)
        return true; // absent or not a list: ask (again)
    return !list->contains(userId);
}

bool ExtraVolumeWarningStore::markWarned(const QString &userId)
{
    if (userId.isEmpty())
        return false;
    m_warned.insert(userId);
    if (!m_preferences)
        return false;
    const QString key = QString::fromLatin1(kKey);
    // A missing or unreadable list counts as empty, so the write below then stores a list holding
    // just this id.
    QStringList list = m_preferences->getStringList(key).value_or(QStringList());
    if (!list.contains(userId))
        list.append(userId);
    // Also clears repeats that were already in the stored list.
    list.removeDuplicates();
    list.sort();
    return m_preferences->setStringList(key, list);
}
