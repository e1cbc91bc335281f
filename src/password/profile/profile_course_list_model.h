#pragma once

#include "profile_course_card.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The course cards of the profile page, in list order.
class ProfileCourseListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ProfileFlow")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // "left" would clash with an Item's anchor line in a delegate: the views left are "remaining".
    enum Role { NameRole = Qt::UserRole + 1, PausedRole, GrantedRole, UsedRole, RemainingRole };

    using QAbstractListModel::QAbstractListModel;

    // Resets the rows only when the cards differ.
    void setCards(const QList<ProfileCourseCard> &cards);
    const QList<ProfileCourseCard> &cards() const { return m_cards; }
    int count() const { return int(m_cards.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<ProfileCourseCard> m_cards;
};
