/*
 * Registers the course pages with the route table. For each route a builder turns the typed
 * arguments into the object the page gets by name, `content` for the course page and `items` for
 * the lesson page.
 */
#include "course_routes.h"

#include "courses/course_pages/course_content_controller.h"
#include "courses/course_pages/course_detail_args.h"
#include "courses/course_pages/lesson_args.h"
#include "courses/course_pages/lesson_item_list_model.h"
#include "courses/catalogue/course_service.h"

#include "core/route_table.h"
#include "core/service_registry.h"

namespace {
const QString kModule = QStringLiteral("ZxrStudy.Courses");
}

void registerCourseRoutes()
{
    RouteTable::add<CourseDetailArgs>(
        QStringLiteral("/course-detail"), {kModule, QStringLiteral("CourseDetailScreen")},
        [](const CourseDetailArgs &args, QObject *scope) {
            // scope becomes the QObject parent, so the controller is deleted with it and nothing
            // here has to free it.
            auto *content = new CourseContentController(ServiceRegistry::instance().get<CourseService>(), scope);
            // Started before the holder is handed back, so loading does not wait for the page.
            content->loadCourseContent(args.course.id, args.session.idUser);
            return RouteHolders{{QStringLiteral("content"), QVariant::fromValue<QObject *>(content)}};
        });
    // The page's rows come from the lesson the route is given.
    RouteTable::add<LessonArgs>(QStringLiteral("/lesson-videos"), {kModule, QStringLiteral("LessonVideosScreen")},
                                [](const LessonArgs &args, QObject *scope) {
                                    auto *items = new LessonItemListModel(args.lesson, scope);
                                    return RouteHolders{{QStringLiteral("items"), QVariant::fromValue<QObject *>(items)}};
                                });
}
