#include "current_route_tracker.h"

CurrentRouteTracker::CurrentRouteTracker(QObject *parent) : QObject(parent) {}

CurrentRouteTracker &CurrentRouteTracker::instance()
{
    static auto *tracker = new CurrentRouteTracker;
    return *tracker;
}

void CurrentRouteTracker::didPush(const QString &name)
{
    setCurrent(name);
}

void CurrentRouteTracker::didPop(const QString &revealed)
{
    setCurrent(revealed);
    emit returnedTo(revealed);
}

void CurrentRouteTracker::setCurrent(const QString &name)
{
    if (m_current == name)
        return;
    m_current = name;
    emit currentRouteChanged(name);
}
