#include "password_routes.h"

#include "password/reset/password_reset_flow.h"
#include "password/reset/password_reset_service.h"
#include "password/profile/profile_flow.h"

#include "accounts/auth_service.h"
#include "core/route_table.h"
#include "core/service_registry.h"
#include "courses/catalogue/course_service.h"

namespace {
const QString kModule = QStringLiteral("ZxrStudy.Password");
}

void registerPasswordRoutes()
{
    RouteTable::add(QStringLiteral("/forget-password"), {kModule, QStringLiteral("PasswordResetScreen")},
                    [](const QVariantMap &, QObject *scope) {
                        auto *flow = new PasswordResetFlow(ServiceRegistry::instance().get<PasswordResetService>(), scope);
                        return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue<QObject *>(flow)}};
                    });
    RouteTable::add(QStringLiteral("/profile"), {kModule, QStringLiteral("ProfileScreen")},
                    [](const QVariantMap &args, QObject *scope) {
                        auto &services = ServiceRegistry::instance();
                        auto *flow = new ProfileFlow(services.get<CourseService>(), services.get<AuthService>(), scope);
                        const QVariantMap session = args.value(QStringLiteral("session")).toMap();
                        flow->loadProfile(session.value(QStringLiteral("idUser"), args.value(QStringLiteral("idUser"))).toString());
                        return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue<QObject *>(flow)}};
                    });
}
