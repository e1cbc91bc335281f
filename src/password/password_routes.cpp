/*
 * Registers the password reset and profile pages with the route table. Each route pairs a QML page
 * with a builder that creates the page's flow object from registered services and hands it over
 * under the name "flow".
 */
#include "password_routes.h"

#include "password/reset/password_reset_flow.h"
#include "password/reset/password_reset_service.h"
#include "password/profile/profile_flow.h"

#include "accounts/auth_service.h"
#include "accounts/user_session.h"
#include "core/route_table.h"
#include "core/service_registry.h"
#include "courses/catalogue/course_service.h"

namespace {
const QString kModule = QStringLiteral("ZxrStudy.Password");
}

void registerPasswordRoutes()
{
    RouteTable::add(QStringLiteral("/forget-password"), {kModule, QStringLiteral("PasswordResetScreen")},
                    [](QObject *scope) {
                        // The service is fetched inside the builder, so each opening of the page
                        // asks the registry again. The holder stores the flow as a plain QObject
                        // pointer.
                        auto *flow = new PasswordResetFlow(ServiceRegistry::instance().get<PasswordResetService>(), scope);
                        return RouteHolders{{QStringLiteral("flow"), QVariant::fromValue<QObject *>(flow)}};
                    });
    // The profile page is given the signed-in student.
    RouteTable::add<UserSession>(QStringLiteral("/profile"), {kModule, QStringLiteral("ProfileScreen")},
                                 [](const UserSession &session, QObject *scope) {
                                     auto &services = ServiceRegistry::instance();
                                     auto *flow = new ProfileFlow(services.get<CourseService>(), services.get<AuthService>(), scope);
                                     // Loading starts before the flow is handed to the page, using
                                     // the user id from the session passed to this route.
                                     flow->loadProfile(session.idUser);
                                     return RouteHolders{{QStringLiteral("flow"), QVariant::fromValue<QObject *>(flow)}};
                                 });
}
