#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// What every list model here shares: a flat list whose rows the model counts, one table of role
// names, and a loading flag (more rows are on their way) for the view to show. A derived model
// answers only for rows it has and roles of its table; an index of another model's shape, a row
// out of range or an unknown role yields nothing without reaching it.
class AbstractListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    int rowCount(const QModelIndex &parent = {}) const final;
    QVariant data(const QModelIndex &index, int role) const final;
    QHash<int, QByteArray> roleNames() const final;

signals:
    void loadingChanged();

protected:
    AbstractListModel(QHash<int, QByteArray> roles, QObject *parent);

    virtual int rows() const = 0;
    // `row` is in [0, rows()) and `role` in the table.
    virtual QVariant roleData(int row, int role) const = 0;

private:
    const QHash<int, QByteArray> m_roles;
    bool m_loading = false;
};
