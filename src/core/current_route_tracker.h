#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The name of the route on top of the navigator ("/" for the home page), kept up to date by the
// router. The support contact layer asks it whether the player is on top; route-aware pages
// listen to `returnedTo` to learn that they are visible again after a pop.
class CurrentRouteTracker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentRouteChanged)

public:
    explicit CurrentRouteTracker(QObject *parent = nullptr);
    static CurrentRouteTracker &instance();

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

// QML's singleton "CurrentRouteTracker" is the process-wide instance. Declared through this
// wrapper because Qt 6.4 would construct a fresh CurrentRouteTracker for QML whenever the class
// itself is default-constructible.
struct CurrentRouteTrackerForeign {
    Q_GADGET
    QML_FOREIGN(CurrentRouteTracker)
    QML_NAMED_ELEMENT(CurrentRouteTracker)
    QML_SINGLETON

public:
    static CurrentRouteTracker *create(QQmlEngine *, QJSEngine *);
};
