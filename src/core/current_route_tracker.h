#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The name of the route on top of the navigator ("/" for the home page), kept up to date by the
// router. The support contact layer asks it whether the player is on top; route-aware pages
// listen to `returnedTo` to learn that they are visible again after a pop.
class CurrentRouteTracker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentRouteChanged)

public:
    explicit CurrentRouteTracker(QObject *parent = nullptr);
    static CurrentRouteTracker &instance();
    static CurrentRouteTracker *create(QQmlEngine *, QJSEngine *);

    QString currentRoute() const { return m_current; }
    Q_INVOKABLE bool isCurrent(const QString &name) const { return m_current == name; }

    void didPush(const QString &name);
    void didPop(const QString &revealed);

signals:
    void currentRouteChanged(const QString &name);
    void returnedTo(const QString &name);

private:
    void setCurrent(const QString &name);

    QString m_current = QStringLiteral("/");
};
