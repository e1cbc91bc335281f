#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

class ApiClient;

// The accounts endpoints of the API. Each returns the answer body for the caller to decode.
class AuthApi
{
public:
    explicit AuthApi(std::shared_ptr<ApiClient> client);

    // `av` is part of the endpoint but the sign-in never gives it, so it is normally left out.
    QCoro::Task<QString> login(QString userName, QString password, QString tks, QString pf,
                               std::optional<QString> av = std::nullopt);
    QCoro::Task<QString> cookie(QString idUser);
    QCoro::Task<QString> registerSession(QString idUser, QString sessionID);
    QCoro::Task<QString> checkSession(QString idUser, QString sessionId);
    QCoro::Task<QString> status(QString idUser);
    QCoro::Task<QString> changePassword(QString idUser, QString passwordOld, QString passwordNew);

private:
    std::shared_ptr<ApiClient> m_client;
};
