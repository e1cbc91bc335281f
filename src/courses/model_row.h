#pragma once

#include <QAbstractItemModel>
#include <QVariantMap>

// One row of a list model as {role name: value}: what a view's delegate sees, for a delegate shown
// outside a view and for page tests.
inline QVariantMap modelRow(const QAbstractItemModel &model, int row)
{
    QVariantMap m;
    if (row < 0 || row >= model.rowCount())
        return m;
    const QModelIndex index = model.index(row, 0);
    const auto names = model.roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m.insert(QString::fromLatin1(it.value()), model.data(index, it.key()));
    return m;
}
