#pragma once

#include "module_page.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Builds the state holders a page needs from the route's argument. Each holder must be created
// as a child of `scope`, so it lives exactly as long as the page; the map gives the page its
// holders by name (`route.holders.<name>` in QML).
using RouteHolderFactory = std::function<QVariantMap(const QVariantMap &args, QObject *scope)>;

struct RouteEntry {
    QString name;
    ModulePage page;
    RouteHolderFactory holders;
};

// The named routes of the navigator. Each subsystem adds its own, beside its services:
//   RouteTable::add("/course-detail", {"ZxrStudy.Courses", "CourseDetailScreen"}, holderFactory);
// Names match exactly; "/" is the home page and is never listed. An unlisted name shows the
// not-found page, which the app sets.
class RouteTable
{
public:
    // A name added twice is a programming error (AppError).
    static void add(const QString &name, const ModulePage &page, RouteHolderFactory holders = {});
    static std::optional<RouteEntry> find(const QString &name);
    static QStringList names();
    static void setNotFoundPage(const ModulePage &page);
    static ModulePage notFoundPage();
    // Tests start from an empty table.
    static void clear();
};
