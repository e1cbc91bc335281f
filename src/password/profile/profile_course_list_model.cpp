#include "profile_course_list_model.h"

void ProfileCourseListModel::setCards(const QList<ProfileCourseCard> &cards)
{
    if (cards == m_cards)
        return;
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = cards;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int ProfileCourseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ProfileCourseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const ProfileCourseCard &card = m_cards[index.row()];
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

QHash<int, QByteArray> ProfileCourseListModel::roleNames() const
{
    return {{NameRole, "name"}, {PausedRole, "paused"}, {GrantedRole, "granted"}, {UsedRole, "used"}, {RemainingRole, "remaining"}};
}
