/*
 * Keeps the process-wide table of routes by name, plus the page for unknown ones. Both add() and
 * addEntry() end in the same duplicate check, and find() looks entries up later. The table has no
 * lock of its own.
 */
#include "route_table.h"

#include "app_error.h"

#include <QHash>

namespace {
QHash<QString, RouteEntry> &table()
{
    static QHash<QString, RouteEntry> routes;
    return routes;
}

ModulePage &notFound()
{
    static ModulePage page;
    return page;
}
} // namespace

void RouteTable::add(const QString &name, const ModulePage &page, std::function<RouteHolders(QObject *)> holders)
{
    RouteHolderFactory factory;
    // The wrapper drops the route's argument. Without `holders` the factory stays empty, so
    // whoever uses the entry must test it before calling.
    if (holders)
        factory = [holders](const QVariant &, QObject *scope) { return holders(scope); };
    addEntry(RouteEntry{name, page, QMetaType(), std::move(factory)});
}

void RouteTable::addEntry(RouteEntry entry)
{
    // "/" is refused like a duplicate, and the throw comes before the table is touched.
    if (entry.name == QLatin1String("/") || table().contains(entry.name))
        throw AppError(QStringLiteral("RouteTable: route already defined: ") + entry.name);
    // The key is copied first, so it does not depend on the entry being moved in the same call.
    const QString name = entry.name;
    table().insert(name, std::move(entry));
}

std::optional<RouteEntry> RouteTable::find(const QString &name)
{
    auto it = table().constFind(name);
    if (it == table().constEnd())
        return std::nullopt;
    // Returns a copy, which stays usable after clear() or further additions.
    return *it;
}

QStringList RouteTable::names()
{
    return table().keys();
}

void RouteTable::clear()
{
    table().clear();
}

void RouteTable::setNotFoundPage(const ModulePage &page)
{
    notFound() = page;
}

ModulePage RouteTable::notFoundPage()
{
    return notFound();
}
