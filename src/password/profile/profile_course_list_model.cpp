/*
 * Feeds the profile page's views with course cards, one row per card and one role per text. Rows
 * are replaced as a whole, so no single row is ever updated in place.
 */
#include "profile_course_list_model.h"

ProfileCourseListModel::ProfileCourseListModel(QObject *parent)
    : AbstractListModel({{NameRole, "name"}, {PausedRole, "paused"}, {GrantedRole, "granted"}, {UsedRole, "used"},
                         {RemainingRole, "remaining"}},
                        parent)
{
}

void ProfileCourseListModel::setCards(const QList<ProfileCourseCard> &cards)
{
    if (cards == m_cards)
        return;
    // Compared before the assignment below overwrites the old list; the signal waits until after
    // the reset, so its listeners already read the new count.
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = cards;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QVariant ProfileCourseListModel::roleData(int row, int role) const
{
    const ProfileCourseCard &card = m_cards[row];
    switch (role) {
    case NameRole:
        return card.name;
    case PausedRole:
        return card.paused;
    case GrantedRole:
        return card.granted;
    case UsedRole:
        return card.used;
    case RemainingRole:
        return card.left;
    default:
        return {};
    }
}
