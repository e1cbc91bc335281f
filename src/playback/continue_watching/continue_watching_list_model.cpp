/*
 * Turns stored entries into the values that the view asks for by role. setEntries() replaces the
 * rows together with the time they are judged against, and roleData() works out the position,
 * progress and day texts from both at each request. The texts therefore move on only when
 * setEntries() is called again.
 */
#include "playback/continue_watching/continue_watching_list_model.h"

#include "playback/continue_watching/continue_watching_texts.h"

using namespace continue_watching_texts;

ContinueWatchingListModel::ContinueWatchingListModel(QObject *parent)
    : AbstractListModel({{TitleRole, "title"},
                         {CourseNameRole, "courseName"},
                         {PositionTextRole, "positionText"},
                         {ProgressRole, "progress"},
                         {WhenTextRole, "whenText"},
                         {AccessibleTextRole, "accessibleText"},
                         {VideoIdRole, "videoId"}},
                        parent)
{
}

void ContinueWatchingListModel::setEntries(const QList<ContinueWatchingEntry> &entries, const QDateTime &now)
{
    // Equal entries on the same date cause no reset, so views keep their delegates. A new date
    // resets even unchanged entries, because their day texts depend on it.
    if (entries == m_entries && now.date() == m_now.date())
        return;
    beginResetModel();
    m_entries = entries;
    m_now = now;
    endResetModel();
}

QVariant ContinueWatchingListModel::roleData(int row, int role) const
{
    // The row must be within rows(), since at() does not accept an index out of range.
    const ContinueWatchingEntry &entry = m_entries.at(row);
    switch (role) {
    case TitleRole:
        return entry.title;
    case CourseNameRole:
        return entry.courseName;
    case PositionTextRole:
        return positionText(entry.positionMs, entry.lengthMs);
    case ProgressRole:
        return progress(entry.positionMs, entry.lengthMs);
    case WhenTextRole:
        return whenText(entry.watchedAt, m_now);
    // All four values go into one arg() call, so a title that itself contains "%2" is not filled
    // in again.
    case AccessibleTextRole:
        // What a screen reader says for the whole entry, which is one button.
        return QStringLiteral("%1, %2, %3, %4")
            .arg(entry.title, entry.courseName, positionText(entry.positionMs, entry.lengthMs),
                 whenText(entry.watchedAt, m_now));
    case VideoIdRole:
        return entry.videoId;
    default:
        return {};
    }
}
