/*
 * Guards the repository on both sides: input checks throw before anything is sent, and failures
 * coming back are reduced to an AuthError. The three steps share one shape: check, copy the
 * repository pointer, send, catch, convert. The catch block only stores the exception; asAuthError
 * logs and translates it after the handler has ended.
 */
#include "password_reset_service.h"

#include "password_reset_answers.h"
#include "password_reset_checks.h"
#include "password_reset_repository.h"

#include "accounts/accounts_log.h"
#include "accounts/auth_error.h"
#include "core/app_error.h"
#include "core/service_registry.h"

#include <typeinfo>

namespace {

// The failure's type and text go to the developer log; the inputs never do.
AuthError asAuthError(const char *step, std::exception_ptr failure)
{
    // Rethrowing gives the stored exception its type back. An AuthError already carries its
    // message, so it passes unchanged and unlogged.
    try {
        std::rethrow_exception(failure);
    } catch (const AuthError &e) {
        return e;
    } catch (const std::exception &e) {
        qCWarning(lcAccounts).noquote() << QStringLiteral("PasswordResetService: %1 failed: %2: %3")
                                               .arg(QLatin1String(step), ServiceRegistry::typeName(typeid(e)),
                                                    errorText(e));
    } catch (...) {
        qCWarning(lcAccounts).noquote() << QStringLiteral("PasswordResetService: %1 failed").arg(QLatin1String(step));
    }
    return AuthError(kResetGenericMessage);
}

void failOn(const std::optional<QString> &message)
{
    if (message)
        throw AuthError(*message);
}

} // namespace

PasswordResetService::PasswordResetService(std::shared_ptr<PasswordResetRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<CodeIssue> PasswordResetService::requestCode(QString email)
{
    // Stands outside the try, so a check's message reaches the caller without going through
    // asAuthError.
    failOn(resetEmailError(email));
    // The copy keeps the repository alive through the wait even if this service is destroyed.
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        // The repository puts this address into the CodeIssue it returns, so the caller gets the
        // normalised form back.
        const CodeIssue issue = co_await repository->requestCode(normaliseResetEmail(email));
        co_return issue;
    } catch (...) {
        failure = std::current_exception();
    }
    throw asAuthError("requestCode", failure);
}

QCoro::Task<ResetSession> PasswordResetService::verifyCode(QString code, QString email)
{
    failOn(resetCodeError(code));
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        const ResetSession session = co_await repository->verifyCode(normaliseResetCode(code), normaliseResetEmail(email));
        co_return session;
    } catch (...) {
        failure = std::current_exception();
    }
    throw asAuthError("verifyCode", failure);
}

QCoro::Task<> PasswordResetService::setNewPassword(ResetSession session, QString newPassword, QString confirmation)
{
    failOn(resetNewPasswordError(newPassword, confirmation));
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        // A session made by verifyCode already holds the normalised address, so it goes on
        // unchanged.
        co_await repository->setNewPassword(std::move(session), newPassword);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    throw asAuthError("setNewPassword", failure);
}
