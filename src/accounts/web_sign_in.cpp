/*
 * Obtains a web session in one of two ways and returns the cookie state read afterwards. bridge()
 * fills the emptied jar with cookies made from the session's tokens, while formLogin() posts the
 * user name and password. Both then warm a page and require a session cookie, throwing
 * WebSessionError without one. The UserSession is not updated here; that is left to whoever
 * receives the state.
 */
#include "web_sign_in.h"

#include "backend/client_user_agent.h"
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "backend/web_session_client.h"
#include "backend/web_session_error.h"

#include <QUrl>

namespace {

QNetworkCookie cookie(const char *name, const QString &value, const QDateTime &expiry)
{
    QNetworkCookie made(QByteArray(name), value.toUtf8());
    made.setPath(QStringLiteral("/"));
    made.setExpirationDate(expiry);
    return made;
}

} // namespace

WebSignIn::WebSignIn(std::shared_ptr<WebSessionClient> web) : m_web(std::move(web)) {}

QList<QNetworkCookie> WebSignIn::bridgeCookies(const UserSession &session, const QDateTime &expiry)
{
    // Absent tokens would become empty cookie values here, which is why bridge() refuses such a
    // session before calling this.
    return {
        cookie("rmbm", QStringLiteral("1"), expiry),
        cookie("ckid", session.idCookie.value_or(QString()), expiry),
        cookie("tkli", session.tokenLogin.value_or(QString()), expiry),
        cookie("tono", QStringLiteral("0"), expiry),
        cookie("bqcq", QStringLiteral("9"), expiry),
    };
}

QCoro::Task<WebCookieState> WebSignIn::bridge(UserSession session)
{
    // Checked before the jar is touched, so a session lacking either token leaves the existing
    // cookies as they were.
    if (!session.hasCookieTokens())
        throw WebSessionError(QStringLiteral("Session missing cookie tokens for web bridge"));
    // The local shared pointer keeps the client alive across the suspension, even if this object
    // is destroyed meanwhile.
    const std::shared_ptr<WebSessionClient> web = m_web;
    // Old cookies go first: a session cookie left from an earlier sign-in would otherwise satisfy
    // the check below although this bridge had failed.
    web->clearCookies();
    web->cookieJar().insertCookies(bridgeCookies(session, QDateTime::currentDateTime().addDays(15)),
                                   QUrl(web->webRoot()));
    // A valid bridge makes the site leave its login page.
    co_await web->warm(QStringLiteral("/dang-nhap"));
    const WebCookieState state = web->readWebCookies();
    if (!state.hasSessionCookie)
        throw WebSessionError(QStringLiteral("Web session bridge failed: no PHPSESSID after warm."));
    co_return state;
}

QCoro::Task<WebCookieState> WebSignIn::formLogin(QString userName, QString password)
{
    const std::shared_ptr<WebSessionClient> web = m_web;
    // Referer and Origin are built from the address as configured, the way the site's own form sends them.
    const QString webBaseUrl = web->settings().webBaseUrl;
    const FormFields fields{{QStringLiteral("txtEmail"), userName}, {QStringLiteral("txtPassword"), password}};
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Referer", (webBaseUrl + QStringLiteral("/dang-nhap")).toUtf8()},
        {"User-Agent", clientUserAgent().toUtf8()},
        {"Origin", webBaseUrl.toUtf8()},
    };
    // The answer is not examined: the warm-up below tells whether the site took the form.
    co_await web->client().postForm(QStringLiteral("/dang-nhap"), fields, headers);
    co_await web->warm(QStringLiteral("/khoa-hoc"));
    const WebCookieState state = web->readWebCookies();
    if (!state.hasSessionCookie)
        throw WebSessionError(QStringLiteral("Web form login failed: no PHPSESSID. Check credentials or web /dang-nhap."));
    co_return state;
}
