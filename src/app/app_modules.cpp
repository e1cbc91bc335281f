/*
 * Registers the not-found page, two page slots and the routes of the password, course and playback
 * subsystems, once per process: a static flag makes later calls return at once.
 */
#include "app_modules.h"

#include "password/password_routes.h"
#include "core/page_slots.h"
#include "core/route_table.h"
#include "courses/course_routes.h"
#include "playback/playback_routes.h"

void registerAppModules()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a call made from within one of them returns too.
    done = true;
    RouteTable::setNotFoundPage({QStringLiteral("ZxrStudy"), QStringLiteral("RouteNotFoundScreen")});
    PageSlots::instance().setVersionFooter({QStringLiteral("ZxrStudy.Updates"), QStringLiteral("VersionFooter")});
    PageSlots::instance().setContinueWatching({QStringLiteral("ZxrStudy.Playback"), QStringLiteral("ContinueWatchingSection")});
    registerPasswordRoutes();
    registerCourseRoutes();
    registerPlaybackRoutes();
}
