#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class PreferenceStore;
class ProgressStore;

// One video a student opened on this machine, and when.
struct WatchHistoryEntry {
    QString courseId;
    QString videoId;
    QDateTime watchedAt; // UTC
    qint64 lengthMs = 0; // 0 when the length was not known yet

    bool operator==(const WatchHistoryEntry &) const = default;
};

// Which videos each account opened last on this machine, newest first: the saved positions
// themselves (ProgressStore) are kept under one-way keys and cannot be listed, so this list says
// where to look. Kept per account in the preference store under a key made from the account's id,
// so one account's list is never read for another. Only videos that still have a saved position
// are kept (a video played to its end, or started over, drops out at the next opening), at most
// kKept of them.
class WatchHistoryStore
{
public:
    static constexpr const char *kPrefix = "player.watch_history.v1";
    static constexpr int kKept = 30;

    WatchHistoryStore(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<ProgressStore> progress);

    // Newest first; unreadable items are skipped.
    QList<WatchHistoryEntry> entries(const QString &userId) const;
    // `entry` becomes the newest of the account's list. False when the file could not be written.
    bool touch(const QString &userId, const WatchHistoryEntry &entry);

    // The prefix, a point and the SHA-256 (lowercase hex) of the trimmed id.
    static QString preferenceKey(const QString &userId);

private:
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<ProgressStore> m_progress;
};
