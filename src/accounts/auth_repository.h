#pragma once

#include "backend/web_cookie_state.h"
#include "user_session.h"
#include "web_sign_in.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class AuthApi;
class CredentialsStore;
class SessionKeyHolder;
class SessionStore;
class WebSessionClient;

// Signing in (the API half and the web half), the session check and the local sign-out.
class AuthRepository
{
public:
    AuthRepository(std::shared_ptr<AuthApi> api, std::shared_ptr<WebSessionClient> web,
                   std::shared_ptr<SessionStore> sessions, std::shared_ptr<CredentialsStore> credentials,
                   std::shared_ptr<SessionKeyHolder> keys);

    // Fails with AuthError, or with the failure of the login request itself.
    QCoro::Task<UserSession> signIn(QString userName, QString password);
    // Rebuilds the web session of the stored session; fails with SessionKickedError.
    QCoro::Task<UserSession> ensureWebSession();
    std::optional<UserSession> currentSession() const;
    // Completes when the session is (or may be) valid; fails with SessionKickedError when not.
    QCoro::Task<> checkSession();
    // Local only: nothing is sent to the service.
    QCoro::Task<> signOut(bool forgetCredentials);
    // Changes the password of `idUser` (input already checked); on success the remembered password
    // follows when it belongs to `userName` (any letter case) or when `userName` is empty.
    // Fails with AuthError only.
    QCoro::Task<> changePassword(QString idUser, QString newPassword, QString oldPassword, QString userName);

    CredentialsStore &credentials() { return *m_credentials; }

private:
    QCoro::Task<bool> isLocked(QString idUser);
    // The session with the cookie tokens of the API's cookie answer.
    QCoro::Task<UserSession> withCookieTokens(UserSession session);
    QCoro::Task<UserSession> bridgeAndFinish(UserSession session);
    QCoro::Task<UserSession> finishWebSession(UserSession session, WebCookieState state);

    std::shared_ptr<AuthApi> m_api;
    std::shared_ptr<WebSessionClient> m_web;
    std::shared_ptr<SessionStore> m_sessions;
    std::shared_ptr<CredentialsStore> m_credentials;
    std::shared_ptr<SessionKeyHolder> m_keys;
    WebSignIn m_webSignIn;
};
