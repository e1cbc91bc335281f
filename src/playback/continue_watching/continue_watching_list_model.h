#pragma once

#include "playback/continue_watching/continue_watching_entry.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// The continue-watching entries as the dashboard draws them.
class ContinueWatchingListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by ContinueWatchingController")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        CourseNameRole,
        PositionTextRole,
        ProgressRole,
        WhenTextRole,
        AccessibleTextRole,
        VideoIdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<ContinueWatchingEntry> &entries, const QDateTime &now);
    const QList<ContinueWatchingEntry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ContinueWatchingEntry> m_entries;
    QDateTime m_now;
};
