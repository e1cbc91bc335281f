/*
 * Answers the view's questions about a flat list, passing only checked rows and roles on to the
 * derived model's rows() and roleData().
 */
#include "abstract_list_model.h"

AbstractListModel::AbstractListModel(QHash<int, QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

void AbstractListModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

int AbstractListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : rows();
}

QVariant AbstractListModel::data(const QModelIndex &index, int role) const
{
    // By hand rather than checkIndex(), which warns: a view may ask while rows go away.
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= rows()
        || !m_roles.contains(role))
        return {};
    return roleData(index.row(), role);
}

QHash<int, QByteArray> AbstractListModel::roleNames() const
{
    return m_roles;
}
