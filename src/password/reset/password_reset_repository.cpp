/*
 * Each request waits for the device identity, sends its step with it, decodes the body as a JSON
 * object and has the result checked before a field is used. Failures of these stages pass straight
 * through to the caller. The token read by verifyCode travels in the ResetSession that
 * setNewPassword sends back, so the steps run in that order.
 */
#include "password_reset_repository.h"

#include "device_identity_store.h"
#include "password_reset_answers.h"
#include "password_reset_api.h"

#include "backend/json_decode.h"

PasswordResetRepository::PasswordResetRepository(std::shared_ptr<PasswordResetApi> api,
                                                 std::shared_ptr<DeviceIdentityStore> identity)
    : m_api(std::move(api)), m_identity(std::move(identity))
{
}

// Collaborators are copied before the first wait: the caller may drop the repository meanwhile.

QCoro::Task<CodeIssue> PasswordResetRepository::requestCode(QString email)
{
    const auto api = m_api;
    const auto identity = m_identity;
    const QString deviceId = co_await identity->deviceIdentity();
    const QString body = co_await api->requestCode(email, deviceId);
    const QJsonObject answer = decodeJsonObject(body);
    // A refusal has to throw before the fields are read, or it would be returned as a CodeIssue.
    checkResetResult(answer);
    co_return CodeIssue{email, readResetSeconds(answer.value(QStringLiteral("expiresIn")), 300),
                        readResetSeconds(answer.value(QStringLiteral("resendAfter")), 60)};
}

QCoro::Task<ResetSession> PasswordResetRepository::verifyCode(QString code, QString email)
{
    const auto api = m_api;
    const auto identity = m_identity;
    const QString deviceId = co_await identity->deviceIdentity();
    const QString body = co_await api->verifyCode(email, code, deviceId);
    const QJsonObject answer = decodeJsonObject(body);
    checkResetResult(answer);
    const QString token = readResetToken(answer);
    // Keeps a session without a token from reaching setNewPassword.
    if (token.isEmpty())
        throw JsonFormatError(QStringLiteral("Missing reset token"));
    co_return ResetSession{email, token};
}

QCoro::Task<> PasswordResetRepository::setNewPassword(ResetSession session, QString newPassword)
{
    const auto api = m_api;
    const auto identity = m_identity;
    const QString deviceId = co_await identity->deviceIdentity();
    const QString body = co_await api->setNewPassword(session.email, session.resetToken, deviceId, newPassword);
    // No field is needed from this answer: finishing without an exception is the success.
    checkResetResult(decodeJsonObject(body));
}
