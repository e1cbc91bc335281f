#pragma once

#include "credentials_store.h"
#include "user_session.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class AuthRepository;

// The account operations the authentication state and the login page call.
class AuthService
{
public:
    explicit AuthService(std::shared_ptr<AuthRepository> repository);

    // On success, remembers the credentials when `remember` is set and forgets them otherwise.
    QCoro::Task<UserSession> signIn(QString userName, QString password, bool remember);
    // Start-up: clears what was stored and signs in again with the remembered credentials.
    // None without remembered credentials or after a failure that is not an AuthError. When the
    // secure store gave no answer in time, fails with an AuthError that says so, so that the
    // login page tells the student why they must sign in again.
    QCoro::Task<std::optional<UserSession>> restore();
    static QString keyringUnansweredMessage();
    QCoro::Task<std::optional<RememberedCredentials>> rememberedCredentials();
    QCoro::Task<> signOut(bool forgetCredentials);
    // Checks the form (changePasswordError), then changes the password. Fails with AuthError.
    QCoro::Task<> changePassword(QString idUser, QString newPassword, QString oldPassword, QString confirmation,
                                 QString userName);

    // The first failing check of the change-password form, in the order the student is told:
    // old, new and confirmation present; new 6..50 characters; new differs from old; confirmation
    // equals new. Nothing is trimmed.
    static std::optional<QString> changePasswordError(const QString &oldPassword, const QString &newPassword,
                                                      const QString &confirmation);

    AuthRepository &repository() { return *m_repository; }

private:
    std::shared_ptr<AuthRepository> m_repository;
};
