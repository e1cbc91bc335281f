/*
 * Signs a student in at the API and then on the web site, and keeps the stored session in step
 * with the outcome. The API login gives a session without web cookies; cookie tokens are bridged
 * into a web session, with the site's own form as the fallback, and both routes end in
 * finishWebSession(), which saves and registers the result. Later calls work from that saved
 * session: checkSession() asks whether it is still valid, and ensureWebSession() rebuilds its web
 * part. Sign-out removes the local traces, and a password change updates the remembered
 * credentials.
 */
#include "auth_repository.h"

#include "accounts_log.h"
#include "auth_answers.h"
#include "auth_error.h"
#include "credentials_store.h"
#include "session_key_holder.h"
#include "session_store.h"

#include "accounts/auth_api.h"
#include "backend/json_decode.h"
#include "backend/session_kicked_error.h"
#include "backend/web_session_client.h"
#include "core/service_registry.h"

#include <typeindex>

namespace {

// Sent as the `pf` field of the login request.
const QString kPlatform = QStringLiteral("windows");

QString failureText(std::exception_ptr failure)
{
    return currentExceptionText(failure);
}

QString failureTypeName(std::exception_ptr failure)
{
    // Rethrowing is how the real type behind an exception_ptr is reached; something not derived
    // from std::exception has no name to report.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return ServiceRegistry::typeName(typeid(e));
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace

// m_webSignIn is built from the member m_web because the parameter has already been moved from.
// This relies on m_web being declared before it in the class.
AuthRepository::AuthRepository(std::shared_ptr<AuthApi> api, std::shared_ptr<WebSessionClient> web,
                               std::shared_ptr<SessionStore> sessions, std::shared_ptr<CredentialsStore> credentials,
                               std::shared_ptr<SessionKeyHolder> keys)
    : m_api(std::move(api)),
      m_web(std::move(web)),
      m_sessions(std::move(sessions)),
      m_credentials(std::move(credentials)),
      m_keys(std::move(keys)),
      m_webSignIn(m_web)
{
}

QCoro::Task<UserSession> AuthRepository::signIn(QString userName, QString password)
{
    // Only the name is trimmed; the password is sent exactly as typed.
    const QString name = userName.trimmed();
    // A new key is made for each attempt and goes out as `tks`; signOut() makes the holder forget
    // it.
    const QString key = m_keys->newKey();
    const QString answer = co_await m_api->login(name, password, key, kPlatform);
    const std::optional<UserSession> session = readLoginAnswer(decodeJsonObject(answer));
    if (!session)
        throw AuthError(QStringLiteral("Sai tên đăng nhập hoặc mật khẩu"));
    // Checked before any web session is made or saved, so a locked account leaves no stored
    // session behind.
    const bool locked = co_await isLocked(session->idUser);
    if (locked)
        throw AuthError(QStringLiteral("Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại."));

    // The failure is kept for later because C++ does not allow co_await inside a catch block, and
    // the form login has to wait.
    std::exception_ptr bridgeFailure;
    try {
        const UserSession withTokens = co_await withCookieTokens(*session);
        if (!withTokens.hasCookieTokens())
            throw AuthError(QStringLiteral("Cookie API returned empty IDCookie/newToken"));
        // Awaited inside the try, so a failure while bridging or saving also leads to the form
        // login.
        co_return co_await bridgeAndFinish(withTokens);
    } catch (const AuthError &) {
        // An AuthError ends the sign-in here, including the one for empty cookie tokens; other
        // failures go on to the form.
        throw;
    } catch (...) {
        bridgeFailure = std::current_exception();
    }

    // The bridge did not work: sign in through the web site's own form.
    std::exception_ptr formFailure;
    try {
        const WebCookieState state = co_await m_webSignIn.formLogin(name, password);
        // Uses the session from the login answer, since the web cookies now come from the form's
        // state.
        co_return co_await finishWebSession(*session, state);
    } catch (...) {
        formFailure = std::current_exception();
    }
    // Both causes are reported, as either route alone would have been enough to sign in.
    throw AuthError(QStringLiteral("Đăng nhập API OK nhưng không tạo được phiên web.\nCookie API: ")
                    + failureText(bridgeFailure) + QStringLiteral("\nWeb form: ") + failureText(formFailure));
}

QCoro::Task<bool> AuthRepository::isLocked(QString idUser)
{
    try {
        const QString answer = co_await m_api->status(idUser);
        co_return readLockedAnswer(decodeJsonObject(answer));
    } catch (const std::exception &) {
        // An unknown lock state must not keep the student out.
    }
    co_return false;
}

QCoro::Task<UserSession> AuthRepository::withCookieTokens(UserSession session)
{
    const QString answer = co_await m_api->cookie(session.idUser);
    co_return applyCookieAnswer(session, decodeJsonObject(answer));
}

QCoro::Task<UserSession> AuthRepository::bridgeAndFinish(UserSession session)
{
    const WebCookieState state = co_await m_webSignIn.bridge(session);
    co_return co_await finishWebSession(session, state);
}

QCoro::Task<UserSession> AuthRepository::finishWebSession(UserSession session, WebCookieState state)
{
    // The cookies that the web site actually set replace those in the session, and the merged copy
    // is what gets saved and returned.
    const UserSession next = session.withWebSession(state.ckid, state.tkli, state.sessionCookie);
    // Saved before registration, so a failed registration still leaves a usable stored session. A
    // failure to save, in contrast, reaches the caller.
    co_await m_sessions->save(next);
    const QString sessionId = next.phpSessionId.value_or(QString());
    // Without a web session identifier there is nothing to register, and the step is skipped.
    if (!sessionId.isEmpty()) {
        std::exception_ptr failure;
        try {
            co_await m_api->registerSession(next.idUser, sessionId);
        } catch (...) {
            failure = std::current_exception();
        }
        // Registration lets the service keep one session per account; without it the sign-in
        // still works, so it is only logged.
        if (failure)
            qCWarning(lcAccounts).noquote() << QStringLiteral("SessionOne register failed userId=") + next.idUser
                    + QStringLiteral(" sid(") + maskSessionId(sessionId) + QStringLiteral(") err=")
                    + failureTypeName(failure);
        else
            qCDebug(lcAccounts).noquote() << QStringLiteral("SessionOne register ok userId=") + next.idUser
                    + QStringLiteral(" sid(") + maskSessionId(sessionId) + QStringLiteral(")");
    }
    co_return next;
}

QCoro::Task<UserSession> AuthRepository::ensureWebSession()
{
    // Read once at the start; both attempts below work from this same copy, even if the store
    // changes during a wait.
    const std::optional<UserSession> stored = m_sessions->read();
    if (!stored)
        throw SessionKickedError();
    // Comes before any rebuilding: a session the service has declared invalid must end here, not
    // be replaced by a new one.
    co_await checkSession();
    try {
        const UserSession withTokens = co_await withCookieTokens(*stored);
        // Fresh tokens are preferred. When the answer has none, control falls through to the
        // stored tokens without an error.
        if (withTokens.hasCookieTokens())
            co_return co_await bridgeAndFinish(withTokens);
    } catch (const SessionKickedError &) {
        // A kick is final and skips the second attempt; the handler must stand before the general
        // one, which would swallow it.
        throw;
    } catch (const std::exception &) {
        // Try the tokens the stored session already has.
    }
    if (stored->hasCookieTokens()) {
        try {
            co_return co_await bridgeAndFinish(*stored);
        } catch (const SessionKickedError &) {
            throw;
        } catch (const std::exception &) {
        }
    }
    throw SessionKickedError(QStringLiteral("Không tạo được phiên web. Vui lòng đăng nhập lại."));
}

std::optional<UserSession> AuthRepository::currentSession() const
{
    return m_sessions->read();
}

QCoro::Task<> AuthRepository::checkSession()
{
    const std::optional<UserSession> session = m_sessions->read();
    // A session lacking either identifier cannot be checked, so it counts as kicked without a
    // request.
    if (!session || session->idUser.isEmpty() || !session->phpSessionId || session->phpSessionId->isEmpty())
        throw SessionKickedError();
    std::optional<bool> valid;
    try {
        const QString answer = co_await m_api->checkSession(session->idUser, *session->phpSessionId);
        valid = readSessionValidity(answer);
    } catch (const std::exception &) {
        // No answer, a server error or an unreadable answer says nothing about the session.
    }
    // True only when the optional holds false. None compares unequal, so a network failure keeps
    // the session; writing !valid instead would end it.
    if (valid == false)
        throw SessionKickedError();
}

QCoro::Task<> AuthRepository::signOut(bool forgetCredentials)
{
    // Done before the first wait, so the web cookies are gone even if clearing the store then
    // fails.
    m_web->clearCookies();
    co_await m_sessions->clear();
    m_keys->forget();
    if (forgetCredentials)
        co_await m_credentials->clear();
}

QCoro::Task<> AuthRepository::changePassword(QString idUser, QString newPassword, QString oldPassword,
                                             QString userName)
{
    // After these copies the coroutine uses no member, so it can finish even if the repository is
    // destroyed while it waits.
    const auto api = m_api;
    const auto credentials = m_credentials;
    // Stays none when the request or decoding fails. None differs from "SUCCESS", so such a
    // failure ends in the general error below.
    std::optional<QString> code;
    try {
        const QString answer = co_await api->changePassword(idUser, oldPassword, newPassword);
        code = readChangePasswordResult(decodeJsonObject(answer));
    } catch (const std::exception &e) {
        qCWarning(lcAccounts).noquote() << QStringLiteral("AuthRepository: changePassword failed: ")
                + ServiceRegistry::typeName(typeid(e)) + QStringLiteral(": ") + errorText(e);
    }
    if (code == QLatin1String("PassFail"))
        throw AuthError(QStringLiteral("Mật khẩu không đúng."));
    if (code != QLatin1String("SUCCESS"))
        throw AuthError(QStringLiteral("Hệ thống đang có sự cố, xin hãy thử lại sau."));

    // Reached only after "SUCCESS", so a refused change leaves the remembered password alone.
    const std::optional<RememberedCredentials> remembered = co_await credentials->read();
    if (!remembered)
        co_return;
    // Compared trimmed and in lower case: " Anna " matches a remembered "anna", while "ben" leaves
    // the remembered password as it was.
    const QString pageUser = userName.trimmed().toLower();
    if (!pageUser.isEmpty() && pageUser != remembered->userName.trimmed().toLower())
        co_return;
    // Keeps the remembered spelling of the name and replaces just the password.
    co_await credentials->save(remembered->userName, newPassword);
}
