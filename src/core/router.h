#pragma once

#include "route_scope.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

class CurrentRouteTracker;

// Opens pages by route name. push() looks the name up in the RouteTable (an unknown name gives
// the not-found page), builds the page's state holders into a RouteScope and asks the
// navigator (AppShell's StackView) to show the page; the navigator reports the page it built
// with attach(), after which the scope lives and dies with that page. The home page "/" is
// never pushed and never popped.
class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    explicit Router(CurrentRouteTracker &tracker, QObject *parent = nullptr);
    static Router &instance();
    // QML's singleton "Router" is this instance; QML does not own it.
    static Router *create(QQmlEngine *, QJSEngine *);

    // The new route's scope (QML may connect to its `returned` signal), or null when the
    // route's holders could not be built.
    // `args` is the route's argument record (none for a route that takes none); a record of
    // another type opens nothing.
    Q_INVOKABLE RouteScope *push(const QString &name, const QVariant &args = {});
    Q_INVOKABLE void pop();
    Q_INVOKABLE void popToHome();

    // Navigator side.
    Q_INVOKABLE void attach(RouteScope *scope, QObject *page);
    Q_INVOKABLE void discard(RouteScope *scope);

    // Whether a subsystem has added the route (controls leading to pages not built yet hide).
    Q_INVOKABLE bool hasRoute(const QString &name) const;

    // Routes above the home page.
    int depth() const { return int(m_stack.size()); }
    QString topName() const;

signals:
    void pushRequested(RouteScope *scope);
    void popRequested();
    void popToHomeRequested();
    void depthChanged();

private:
    void prune();

    CurrentRouteTracker &m_tracker;
    QList<QPointer<RouteScope>> m_stack;
};
