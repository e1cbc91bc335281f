#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// One pushed route: its name and argument (the route's settings), the page to show and the
// state holders built for that page. The navigator parents it to the page it builds, so the
// scope and its holders go when the page goes.
class RouteScope : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QVariantMap args READ args CONSTANT)
    Q_PROPERTY(QVariantMap holders READ holders CONSTANT)
    Q_PROPERTY(QString page READ page CONSTANT)
    Q_PROPERTY(QUrl pageUrl READ pageUrl CONSTANT)

public:
    RouteScope(QString name, QVariantMap args, QString page, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QVariantMap args() const { return m_args; }
    QVariantMap holders() const { return m_holders; }
    QString page() const { return m_page; }
    QUrl pageUrl() const;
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
    QString m_page;
    QVariantMap m_holders;
    bool m_finished = false;
};
