/*
 * Sends the reset requests as form fields and hands back the raw answer bodies. The steps build on
 * each other: a code is requested, then verified, and the token passed to the last request proves
 * that step. The device id goes with each of them. Nothing is checked or normalised here, so
 * callers pass values ready to send.
 */
#include "password_reset_api.h"

#include "backend/api_client.h"
#include "backend/form_fields.h"

namespace {

// Gives qMakePair an optional to deduce its type from. The value is always set, so an empty text
// is still passed on as a present field.
std::optional<QString> some(const QString &value)
{
    return value;
}

} // namespace

PasswordResetApi::PasswordResetApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// As in AuthApi: the client is copied before the wait, and the fields are built outside co_await.

QCoro::Task<QString> PasswordResetApi::requestCode(QString email, QString deviceId)
{
    // This object may be gone before the answer arrives; the local pointer in the coroutine keeps
    // the client alive until then.
    auto client = m_client;
    FormFields fields;
    fields << qMakePair(QStringLiteral("email"), some(email)) << qMakePair(QStringLiteral("deviceId"), some(deviceId));
    co_return co_await client->postForm(QStringLiteral("/password-reset/code"), std::move(fields));
}

QCoro::Task<QString> PasswordResetApi::verifyCode(QString email, QString code, QString deviceId)
{
    auto client = m_client;
    FormFields fields;
    fields << qMakePair(QStringLiteral("email"), some(email)) << qMakePair(QStringLiteral("code"), some(code))
           << qMakePair(QStringLiteral("deviceId"), some(deviceId));
    co_return co_await client->postForm(QStringLiteral("/password-reset/verify"), std::move(fields));
}

QCoro::Task<QString> PasswordResetApi::setNewPassword(QString email, QString resetToken, QString deviceId,
                                                      QString passwordNew)
{
    auto client = m_client;
    FormFields fields;
    fields << qMakePair(QStringLiteral("email"), some(email))
           << qMakePair(QStringLiteral("resetToken"), some(resetToken))
           << qMakePair(QStringLiteral("deviceId"), some(deviceId))
           << qMakePair(QStringLiteral("passwordNew"), some(passwordNew));
    // Sent with PUT, unlike the two POST requests before it.
    co_return co_await client->putForm(QStringLiteral("/password-reset/password"), std::move(fields));
}
