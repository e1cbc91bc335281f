#include "shell_qml_types.h"

#include "core/route_table.h"

void registerAppRoutes()
{
    // One line per route: RouteTable::add(name, page, holders). Unlisted names show
    // RouteNotFoundScreen; "/" is the home page (AuthSwitch).
}
