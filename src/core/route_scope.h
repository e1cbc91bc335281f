#pragma once

#include "module_page.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One pushed route: its name and argument (the route's settings), the page to show and the
// state holders built for that page. The navigator parents it to the page it builds, so the
// scope and its holders go when the page goes.
class RouteScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by Router.push")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariantMap args READ args CONSTANT)
    Q_PROPERTY(QVariantMap holders READ holders CONSTANT)
    Q_PROPERTY(QString page READ page CONSTANT)
    Q_PROPERTY(QUrl pageUrl READ pageUrl CONSTANT)

public:
    RouteScope(QString name, QVariantMap args, ModulePage page, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QVariantMap args() const { return m_args; }
    QVariantMap holders() const { return m_holders; }
    QString page() const { return m_page.page; }
    QUrl pageUrl() const { return m_page.url(); }
    void setHolders(QVariantMap holders) { m_holders = std::move(holders); }

    // Closes the page with a result: the opener's `returned` handler gets it, then the route is
    // popped. Closing a page any other way gives the opener no result.
    Q_INVOKABLE void finish(const QVariant &result);

signals:
    void returned(const QVariant &result);
    void finishRequested();

private:
    QString m_name;
    QVariantMap m_args;
    ModulePage m_page;
    QVariantMap m_holders;
    bool m_finished = false;
};
