/*
 * Declares a read-only list model whose rows are swapped as a whole through setEntries(). The base
 * class is served through two overrides, one for the row count and one for a role's value.
 */
#pragma once

#include "core/abstract_list_model.h"
#include "playback/continue_watching/continue_watching_entry.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// The continue-watching entries as the dashboard draws them.
class ContinueWatchingListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by ContinueWatchingController")

public:
    enum Role {
        // Starts above Qt::UserRole to stay clear of Qt's built-in roles.
        TitleRole = Qt::UserRole + 1,
        CourseNameRole,
        PositionTextRole,
        ProgressRole,
        WhenTextRole,
        AccessibleTextRole,
        VideoIdRole,
    };

    explicit ContinueWatchingListModel(QObject *parent = nullptr);

    void setEntries(const QList<ContinueWatchingEntry> &entries, const QDateTime &now);
    const QList<ContinueWatchingEntry> &entries() const { return m_entries; }

protected:
    int rows() const override { return int(m_entries.size()); }
    QVariant roleData(int row, int role) const override;

private:
    QList<ContinueWatchingEntry> m_entries;
    // The time passed with the last accepted entries; day texts are reckoned from it, not from the
    // moment of reading.
    QDateTime m_now;
};
