/*
 * Records the top route as the router reports pushes and pops, and announces changes to C++ and
 * QML through one shared instance.
 */
#include "current_route_tracker.h"

#include "qml_instance.h"

CurrentRouteTracker::CurrentRouteTracker(QObject *parent) : QObject(parent) {}

CurrentRouteTracker &CurrentRouteTracker::instance()
{
    static auto *tracker = new CurrentRouteTracker;
    return *tracker;
}

CurrentRouteTracker *CurrentRouteTrackerForeign::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(CurrentRouteTracker::instance());
}

void CurrentRouteTracker::didPush(const QString &name)
{
    setCurrent(name);
}

void CurrentRouteTracker::didPop(const QString &revealed)
{
    setCurrent(revealed);
    // Sent after the update, so listeners already read the new route, and sent even when the name
    // stayed the same.
    emit returnedTo(revealed);
}

void CurrentRouteTracker::setCurrent(const QString &name)
{
    if (m_current == name)
        return;
    m_current = name;
    emit currentRouteChanged(name);
}
