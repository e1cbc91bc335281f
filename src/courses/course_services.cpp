/*
 * Registers factories that build the course API, repository and service on top of one another.
 * Each factory looks up its dependencies when it runs, so those must be registered by then, not
 * before this call.
 */
#include "course_services.h"

#include "accounts/auth_repository.h"
#include "backend/api_client.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "courses/catalogue/course_api.h"
#include "courses/catalogue/course_repository.h"
#include "courses/catalogue/course_service.h"
#include "platform/url_launcher.h"

void registerCourseServices(ServiceRegistry &registry)
{
    // 17 CourseApi
    registry.registerFactory<CourseApi>([] { return std::make_shared<CourseApi>(ServiceRegistry::instance().get<ApiClient>()); });
    // 21 CourseRepository
    registry.registerFactory<CourseRepository>([] {
        auto &services = ServiceRegistry::instance();
        // webBaseUrl is copied at creation; a later change of the setting does not reach this
        // repository.
        return std::make_shared<CourseRepository>(services.get<CourseApi>(), services.get<ApiSettings>()->webBaseUrl);
    });
    // 27 CourseService: course loads are preceded by the session check
    registry.registerFactory<CourseService>([] {
        auto &services = ServiceRegistry::instance();
        auto auth = services.get<AuthRepository>();
        // The lambda's own copy of auth keeps the AuthRepository alive for as long as the check
        // exists.
        return std::make_shared<CourseService>(
            services.get<CourseRepository>(), [auth]() -> QCoro::Task<> { co_await auth->checkSession(); },
            services.get<UrlLauncher>());
    });
}
