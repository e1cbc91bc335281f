#pragma once

#include <QSet>
#include <QString>
#include <memory>

class PreferenceStore;

// Who has already confirmed the extra-volume warning: the ids warned in this run, and the ids
// that confirmed it before, kept sorted in the preference store so the warning appears once per
// student on this machine.
class ExtraVolumeWarningStore
{
public:
    static constexpr const char *kKey = "player.extra_volume_warning_seen_users";

    explicit ExtraVolumeWarningStore(std::shared_ptr<PreferenceStore> preferences);

    // True for an empty id, and whenever the stored list cannot be read.
    bool needsWarning(const QString &userId) const;
    // False for an empty id or when the list could not be written (the id still counts as
    // warned for this run).
    bool markWarned(const QString &userId);

private:
    std::shared_ptr<PreferenceStore> m_preferences;
    QSet<QString> m_warned;
};
