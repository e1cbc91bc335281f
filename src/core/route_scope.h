#pragma once

#include "module_page.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One pushed route: its name and argument record (the route's settings), the page to show and the
// state holders built for that page. The navigator builds the page with `initialProperties`: the
// page's `required property` route, args (when the route takes one) and one per holder. It parents
// the scope to that page, so the scope and its holders go when the page goes.
class RouteScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by Router.push")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariant args READ args CONSTANT)
    Q_PROPERTY(QString page READ page CONSTANT)
    Q_PROPERTY(QUrl pageUrl READ pageUrl CONSTANT)
    Q_PROPERTY(QVariantMap initialProperties READ initialProperties CONSTANT)

public:
    RouteScope(QString name, QVariant args, ModulePage page, bool pageTakesArgs, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QVariant args() const { return m_args; }
    QString page() const { return m_page.page; }
    QUrl pageUrl() const { return m_page.url(); }
    // The holders by the name of the page property that takes each.
    QVariantMap holders() const { return m_holders; }
    void setHolders(QVariantMap holders) { m_holders = std::move(holders); }
    template<typename Holder>
    Holder *holder(const QString &name) const
    {
        return qobject_cast<Holder *>(m_holders.value(name).template value<QObject *>());
    }
    QVariantMap initialProperties();

    // Closes the page with a result: the opener's `returned` handler gets it, then the route is
    // popped. Closing a page any other way gives the opener no result.
    Q_INVOKABLE void finish(const QVariant &result);

signals:
    void returned(const QVariant &result);
    void finishRequested();

private:
    QString m_name;
    QVariant m_args;
    ModulePage m_page;
    bool m_pageTakesArgs;
    QVariantMap m_holders;
    bool m_finished = false;
};
