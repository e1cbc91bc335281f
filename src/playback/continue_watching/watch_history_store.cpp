/*
 * Keeps a watch history per user as a string list in the preferences, one compact JSON object per
 * entry. entries() decodes and sorts that list; touch() builds on it, putting the new entry first,
 * dropping what is obsolete and writing the whole list back. Without preferences or a user id,
 * reading gives an empty list and touching returns false.
 */
#include "playback/continue_watching/watch_history_store.h"

#include "playback/player/progress_key.h"
#include "playback/player/progress_store.h"
#include "platform/preference_store.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QString encode(const WatchHistoryEntry &entry)
{
    const QJsonObject object{{QStringLiteral("c"), entry.courseId},
                             {QStringLiteral("v"), entry.videoId},
                             {QStringLiteral("t"), entry.watchedAt.toMSecsSinceEpoch()},
                             {QStringLiteral("d"), entry.lengthMs}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Rejects text that is not an object or lacks a course, video or time, so one damaged item costs
// only itself. A missing or negative length becomes 0.
std::optional<WatchHistoryEntry> decode(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue course = object.value(QStringLiteral("c"));
    const QJsonValue video = object.value(QStringLiteral("v"));
    const QJsonValue at = object.value(QStringLiteral("t"));
    if (!course.isString() || !video.isString() || !at.isDouble() || course.toString().isEmpty()
        || video.toString().isEmpty())
        return std::nullopt;
    // JSON numbers are doubles, which hold present-day millisecond timestamps exactly.
    return WatchHistoryEntry{course.toString(), video.toString(),
                             QDateTime::fromMSecsSinceEpoch(qint64(at.toDouble()), Qt::UTC),
                             std::max<qint64>(0, qint64(object.value(QStringLiteral("d")).toDouble()))};
}

} // namespace

WatchHistoryStore::WatchHistoryStore(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<ProgressStore> progress)
    : m_preferences(std::move(preferences)), m_progress(std::move(progress))
{
}

// The id is trimmed before hashing, so " a " and "a" share one history. The key ends in 64 hex
// digits whatever the id contains.
QString WatchHistoryStore::preferenceKey(const QString &userId)
{
    const QByteArray digest = QCryptographicHash::hash(userId.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(kPrefix) + QLatin1Char('.') + QString::fromLatin1(digest);
}

QList<WatchHistoryEntry> WatchHistoryStore::entries(const QString &userId) const
{
    QList<WatchHistoryEntry> list;
    if (!m_preferences || userId.trimmed().isEmpty())
        return list;
    for (const QString &text : m_preferences->getStringList(preferenceKey(userId)).value_or(QStringList())) {
        if (const auto entry = decode(text))
            list.append(*entry);
    }
    // Newest first; entries with equal times keep their stored order.
    std::stable_sort(list.begin(), list.end(),
                     [](const WatchHistoryEntry &a, const WatchHistoryEntry &b) { return a.watchedAt > b.watchedAt; });
    return list;
}

// Touching B in the list A, B, C stores B, A, C. The new entry is kept without a look at its
// progress, since a video just opened may not have a saved position yet.
bool WatchHistoryStore::touch(const QString &userId, const WatchHistoryEntry &entry)
{
    if (!m_preferences || userId.trimmed().isEmpty() || entry.courseId.isEmpty() || entry.videoId.isEmpty())
        return false;
    QStringList kept{encode(entry)};
    for (const WatchHistoryEntry &old : entries(userId)) {
        // The new entry counts towards kKept, so at most kKept - 1 older ones survive.
        if (kept.size() >= kKept)
            break;
        // The older entry for the same video is left out, so a video appears once, with its latest
        // time and length.
        if (old.courseId == entry.courseId && old.videoId == entry.videoId)
            continue;
        // Finished or started over: nothing to go back to.
        if (m_progress && !m_progress->load(ProgressKey{userId, old.courseId, old.videoId}))
            continue;
        kept.append(encode(old));
    }
    // Items that entries() could not decode are gone from the stored list after this write.
    return m_preferences->setStringList(preferenceKey(userId), kept);
}
