#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

class ApiClient;

// The three password-reset requests of the API. Each returns the answer body for the caller to
// decode; the fields go out in the order the service expects.
class PasswordResetApi
{
public:
    explicit PasswordResetApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<QString> requestCode(QString email, QString deviceId);
    QCoro::Task<QString> verifyCode(QString email, QString code, QString deviceId);
    QCoro::Task<QString> setNewPassword(QString email, QString resetToken, QString deviceId, QString passwordNew);

private:
    std::shared_ptr<ApiClient> m_client;
};
