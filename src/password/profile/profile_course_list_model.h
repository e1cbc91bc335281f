#pragma once

#include "core/abstract_list_model.h"
#include "profile_course_card.h"

#include <QtQml/qqmlregistration.h>

// The course cards of the profile page, in list order.
class ProfileCourseListModel : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ProfileFlow")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // "left" would clash with an Item's anchor line in a delegate: the views left are "remaining".
    enum Role { NameRole = Qt::UserRole + 1, PausedRole, GrantedRole, UsedRole, RemainingRole };

    explicit ProfileCourseListModel(QObject *parent = nullptr);

    // Resets the rows only when the cards differ.
    void setCards(const QList<ProfileCourseCard> &cards);
    const QList<ProfileCourseCard> &cards() const { return m_cards; }
    int count() const { return int(m_cards.size()); }

signals:
    void countChanged();

protected:
    int rows() const override { return count(); }
    QVariant roleData(int row, int role) const override;

private:
    QList<ProfileCourseCard> m_cards;
};
