#include "route_scope.h"

RouteScope::RouteScope(QString name, QVariantMap args, ModulePage page, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_args(std::move(args)), m_page(std::move(page))
{
}

void RouteScope::finish(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    emit returned(result);
    emit finishRequested();
}
