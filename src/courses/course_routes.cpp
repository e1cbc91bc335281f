#include "course_routes.h"

#include "courses/course_pages/course_content_controller.h"
#include "courses/catalogue/course_service.h"

#include "core/route_table.h"
#include "core/service_registry.h"

namespace {
const QString kModule = QStringLiteral("ZxrStudy.Courses");
}

void registerCourseRoutes()
{
    RouteTable::add(QStringLiteral("/course-detail"), {kModule, QStringLiteral("CourseDetailScreen")},
                    [](const QVariantMap &args, QObject *scope) {
                        auto *content = new CourseContentController(
                            ServiceRegistry::instance().get<CourseService>(), scope);
                        content->loadCourseContent(
                            args.value(QStringLiteral("course")).toMap().value(QStringLiteral("id")).toString(),
                            args.value(QStringLiteral("session")).toMap().value(QStringLiteral("idUser")).toString());
                        return QVariantMap{{QStringLiteral("content"), QVariant::fromValue<QObject *>(content)}};
                    });
    RouteTable::add(QStringLiteral("/lesson-videos"), {kModule, QStringLiteral("LessonVideosScreen")});
}
