#pragma once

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
    QString page; // base name of the page's QML file in the module, e.g. "CourseDetailScreen"
    RouteHolderFactory holders;
};

// The named routes of the navigator. Each subsystem adds its own with one line:
//   RouteTable::add("/course-detail", "CourseDetailScreen", holderFactory);
// Names match exactly; "/" is the home page and is never listed.
class RouteTable
{
public:
    static constexpr const char *kNotFoundPage = "RouteNotFoundScreen";

    // A name added twice is a programming error (AppError).
    static void add(const QString &name, const QString &page, RouteHolderFactory holders = {});
    static std::optional<RouteEntry> find(const QString &name);
    static QStringList names();
    // Tests start from an empty table.
    static void clear();
};
