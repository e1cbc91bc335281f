#include "playback/continue_watching/continue_watching_list_model.h"

#include "playback/continue_watching/continue_watching_texts.h"

using namespace continue_watching_texts;

void ContinueWatchingListModel::setEntries(const QList<ContinueWatchingEntry> &entries, const QDateTime &now)
{
    if (entries == m_entries && now.date() == m_now.date())
        return;
    beginResetModel();
    m_entries = entries;
    m_now = now;
    endResetModel();
}

int ContinueWatchingListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ContinueWatchingListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ContinueWatchingEntry &entry = m_entries.at(index.row());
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

QHash<int, QByteArray> ContinueWatchingListModel::roleNames() const
{
    return {{TitleRole, "title"},
            {CourseNameRole, "courseName"},
            {PositionTextRole, "positionText"},
            {ProgressRole, "progress"},
            {WhenTextRole, "whenText"},
            {AccessibleTextRole, "accessibleText"},
            {VideoIdRole, "videoId"}};
}
