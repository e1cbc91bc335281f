#include "configure_services.h"

#include "core/service_registry.h"

QCoro::Task<> configureServices()
{
    auto &registry = ServiceRegistry::instance();
    Q_UNUSED(registry);
    co_return;
}
