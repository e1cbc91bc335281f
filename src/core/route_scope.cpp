/*
 * Carries one route's data to its page and passes the page's result back at most once.
 */
#include "route_scope.h"

RouteScope::RouteScope(QString name, QVariant args, ModulePage page, bool pageTakesArgs, QObject *parent)
    : QObject(parent),
      m_name(std::move(name)),
      m_args(std::move(args)),
      m_page(std::move(page)),
      m_pageTakesArgs(pageTakesArgs)
{
}

QVariantMap RouteScope::initialProperties()
{
    QVariantMap properties = m_holders;
    // Inserted after the holders, so a holder named "route" would be replaced; the same goes for
    // "args" below.
    properties.insert(QStringLiteral("route"), QVariant::fromValue<QObject *>(this));
    if (m_pageTakesArgs)
        properties.insert(QStringLiteral("args"), m_args);
    return properties;
}

void RouteScope::finish(const QVariant &result)
{
    if (m_finished)
        return;
    // Set before the signals, so a handler that calls finish() again has no effect.
    m_finished = true;
    emit returned(result);
    emit finishRequested();
}
