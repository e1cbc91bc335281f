/*
 * Checks the two login fields and hands the page its remembered credentials once. start() launches
 * a coroutine that asks the service, emits the credentials if there are some, and then marks
 * loading as finished, also when the request failed.
 */
#include "login_controller.h"

#include "accounts_log.h"
#include "auth_service.h"

#include "core/app_error.h"
#include "core/service_registry.h"

#include <QCoroTask>
#include <QPointer>

LoginController::LoginController(QObject *parent)
    : LoginController([] { return ServiceRegistry::instance().get<AuthService>(); }, parent)
{
}

LoginController::LoginController(ServiceProvider provider, QObject *parent)
    : QObject(parent), m_provider(std::move(provider))
{
}

QString LoginController::userNameError(const QString &text) const
{
    return text.trimmed().isEmpty() ? QStringLiteral("Nhập tên đăng nhập") : QString();
}

QString LoginController::passwordError(const QString &text) const
{
    // Blanks count as content: a password is used exactly as typed.
    return text.isEmpty() ? QStringLiteral("Nhập mật khẩu") : QString();
}

void LoginController::markLoaded()
{
    if (m_rememberedLoaded)
        return;
    m_rememberedLoaded = true;
    emit rememberedLoadedChanged();
}

void LoginController::start()
{
    if (m_started)
        return;
    m_started = true;
    // The page may be deleted while the service answers, so it is held through a QPointer and
    // tested again afterwards. It is a parameter, not a capture: parameters are copied into the
    // coroutine frame, while the lambda object is gone after this statement.
    [](QPointer<LoginController> page) -> QCoro::Task<> {
        std::optional<RememberedCredentials> remembered;
        try {
            const std::shared_ptr<AuthService> service = page->m_provider();
            remembered = co_await service->rememberedCredentials();
        } catch (const std::exception &e) {
            qCWarning(lcAccounts).noquote() << QStringLiteral("LoginController: ") + errorText(e);
        }
        if (!page || page->m_rememberedLoaded)
            co_return;
        if (remembered)
            emit page->rememberedCredentials(remembered->userName, remembered->password);
        // Comes after the credentials signal, so a page reacting to rememberedLoaded has already
        // received them.
        page->markLoaded();
    }(this);
}
