/*
 * Registers the course, lesson and player routes with their pages. Where a page needs state
 * holders, its route also gets a function that takes the navigation arguments and a scope object,
 * creates the controllers, starts their loading and returns them in a map by name.
 */
#include "shell_qml_types.h"

#include "core/route_table.h"
#include "core/service_registry.h"
#include "courses/course_content_controller.h"
#include "courses/course_service.h"
#include "playback/player_args.h"
#include "playback/player_logic.h"
#include "playback/player_repository.h"

void registerAppRoutes()
{
    // One line per route: RouteTable::add(name, page, holders). Unlisted names show
    // RouteNotFoundScreen; "/" is the home page (AuthSwitch).
    RouteTable::add(QStringLiteral("/course-detail"), QStringLiteral("CourseDetailScreen"),
                    [](const QVariantMap &args, QObject *scope) {
                        // The function keeps no pointer and deletes nothing, so the controller's
                        // lifetime rests on the scope handed to it.
                        auto *content = new CourseContentController(
                            ServiceRegistry::instance().get<CourseService>(), scope);
                        // Both ids sit in nested maps. A missing key gives an invalid QVariant,
                        // which converts to an empty map and then to an empty string, so nothing
                        // fails here: with a course whose id is "7" and no session, the loader
                        // gets "7" and "".
                        content->loadCourseContent(
                            args.value(QStringLiteral("course")).toMap().value(QStringLiteral("id")).toString(),
                            args.value(QStringLiteral("session")).toMap().value(QStringLiteral("idUser")).toString());
                        // The explicit QObject * makes the variant hold the base pointer type, not
                        // the controller's own class.
                        return QVariantMap{{QStringLiteral("content"), QVariant::fromValue<QObject *>(content)}};
                    });
    RouteTable::add(QStringLiteral("/lesson-videos"), QStringLiteral("LessonVideosScreen"));
    // The player's state holder is told to load the video at once; the table of contents gets
    // the course's contents.
    RouteTable::add(QStringLiteral("/player"), QStringLiteral("PlayerScreen"),
                    [](const QVariantMap &args, QObject *scope) {
                        auto &services = ServiceRegistry::instance();
                        const PlayerArgs player = PlayerArgs::fromVariantMap(args);
                        auto *logic = new PlayerLogic(services.get<PlayerRepository>(), scope);
                        logic->loadVideo(player.userId, player.courseId, player.videoId, player.title);
                        auto *content = new CourseContentController(services.get<CourseService>(), scope);
                        // The course id comes first here, whereas loadVideo() above takes the user
                        // id first.
                        content->loadCourseContent(player.courseId, player.userId);
                        return QVariantMap{{QStringLiteral("logic"), QVariant::fromValue<QObject *>(logic)},
                                           {QStringLiteral("content"), QVariant::fromValue<QObject *>(content)}};
                    });
}
