#pragma once

#include "module_page.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The state holders a page needs, by the name of the page's `required property` that takes each.
using RouteHolders = QVariantMap;
// Builds the holders from the route's argument record. Each holder must be created as a child of
// `scope`, so it lives exactly as long as the page.
using RouteHolderFactory = std::function<RouteHolders(const QVariant &args, QObject *scope)>;

struct RouteEntry {
    QString name;
    ModulePage page;
    // The type of the route's argument record; invalid for a route that takes none.
    QMetaType argsType;
    RouteHolderFactory holders;
};

// The named routes of the navigator. Each subsystem adds its own, beside its services:
//   RouteTable::add<CourseDetailArgs>("/course-detail", {"ZxrStudy.Courses", "CourseDetailScreen"},
//                                     [](const CourseDetailArgs &args, QObject *scope) { ... });
// Names match exactly; "/" is the home page and is never listed. An unlisted name shows the
// not-found page, which the app sets.
class RouteTable
{
public:
    // A route without an argument.
    static void add(const QString &name, const ModulePage &page,
                    std::function<RouteHolders(QObject *scope)> holders = {});
    // A route whose argument is an `Args` record; the page gets it as its `args` property.
    template<typename Args>
    static void add(const QString &name, const ModulePage &page,
                    std::function<RouteHolders(const Args &args, QObject *scope)> holders = {})
    {
        RouteHolderFactory factory;
        if (holders)
            factory = [holders](const QVariant &args, QObject *scope) { return holders(args.value<Args>(), scope); };
        addEntry(RouteEntry{name, page, QMetaType::fromType<Args>(), std::move(factory)});
    }
    static std::optional<RouteEntry> find(const QString &name);
    static QStringList names();
    static void setNotFoundPage(const ModulePage &page);
    static ModulePage notFoundPage();
    // Tests start from an empty table.
    static void clear();

private:
    // A name added twice is a programming error (AppError).
    static void addEntry(RouteEntry entry);
};
