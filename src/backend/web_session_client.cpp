/*
 * Loads pages of the web site in the shared web session, reads the session's state back from the
 * cookie jar and builds the headers and addresses other requests need. warm() goes through the
 * shared client, while the cookie readers ask the jar afresh on each call, so nothing about the
 * session is cached here. All site addresses start from webBaseUrl with its trailing slashes
 * removed.
 */
#include "web_session_client.h"

#include "client_user_agent.h"
#include "transport_error.h"
#include "web_cookie_jar.h"
#include "web_session_error.h"
#include "web_text.h"

#include <QHash>
#include <QNetworkCookie>

WebSessionClient::WebSessionClient(ApiSettings settings, std::shared_ptr<WebClient> client,
                                   std::shared_ptr<WebCookieJar> jar)
    : m_settings(std::move(settings)), m_client(std::move(client)), m_jar(std::move(jar))
{
}

QString WebSessionClient::webRootWithoutSlash() const
{
    QString root = m_settings.webBaseUrl;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString WebSessionClient::webRoot() const
{
    return webRootWithoutSlash() + QLatin1Char('/');
}

HeaderList WebSessionClient::siteHeaders() const
{
    return {{"Referer", webRoot().toUtf8()}, {"User-Agent", clientUserAgent().toUtf8()}};
}

QCoro::Task<> WebSessionClient::warm(QString path)
{
    auto client = m_client; // the caller may let go of this object while the request runs
    WebResponse response;
    try {
        // siteHeaders() runs before the coroutine suspends, and nothing after this point touches a
        // member, so keeping the client alive is enough.
        response = co_await client->get(path, siteHeaders());
    } catch (const TransportError &error) {
        QString detail = transportErrorKindName(error.kind());
        if (error.message() && !error.message()->isEmpty())
            detail += QStringLiteral(": ") + *error.message();
        throw WebSessionError(QStringLiteral("Không tạo được phiên web (") + detail + QStringLiteral(")."));
    }
    // A login page can arrive as an ordinary answer without a TransportError, so both the final
    // address and the body are checked. Either sign alone fails the call.
    if (response.finalUrl.toString().contains(QStringLiteral("dang-nhap"))
        || response.body.contains(QStringLiteral("txtEmail"))) {
        throw WebSessionError(QStringLiteral("Phiên web không xác thực được (bị chuyển về trang đăng nhập)."));
    }
}

void WebSessionClient::clearCookies()
{
    m_jar->clearAll();
}

WebCookieState WebSessionClient::readWebCookies() const
{
    QHash<QString, QString> byName;
    // Names are lower-cased, so PHPSESSID is found under "phpsessid". When two cookies share a
    // name, the later one in the jar's list wins.
    for (const QNetworkCookie &cookie : m_jar->cookiesFor(QUrl(webRoot())))
        byName.insert(QString::fromUtf8(cookie.name()).toLower(), QString::fromUtf8(cookie.value()));
    auto nonEmpty = [&](const QString &name) -> std::optional<QString> {
        // value() gives an empty string for a missing name, so a missing cookie and an empty one
        // both become nullopt.
        const QString value = byName.value(name);
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    WebCookieState state;
    state.sessionCookie = nonEmpty(QStringLiteral("phpsessid"));
    state.hasSessionCookie = state.sessionCookie.has_value();
    state.ckid = nonEmpty(QStringLiteral("ckid"));
    state.tkli = nonEmpty(QStringLiteral("tkli"));
    return state;
}

QString WebSessionClient::cookieHeader() const
{
    QStringList parts;
    for (const QNetworkCookie &cookie : m_jar->cookiesFor(QUrl(webRoot())))
        parts << QString::fromUtf8(cookie.name()) + QLatin1Char('=') + QString::fromUtf8(cookie.value());
    return parts.join(QStringLiteral("; "));
}

MediaHeaders WebSessionClient::mediaHeaders(const QString &referer) const
{
    QString resolvedReferer;
    if (referer.isEmpty())
        resolvedReferer = webRoot();
    else if (referer.startsWith(QStringLiteral("http")))
        resolvedReferer = referer;
    else
        resolvedReferer = webRootWithoutSlash() + referer;
    // Unlike cookieHeader(), this takes the jar's unexpired cookies without narrowing them to the
    // web root.
    return {m_jar->unexpiredCookies(), resolvedReferer, clientUserAgent()};
}

QString WebSessionClient::lessonPageUrl(const QString &course, const QString &video, const QString &token) const
{
    // Identifiers are escaped like on the API channel: ordinary ids and tokens go out unchanged.
    return webRootWithoutSlash() + QStringLiteral("/khoa-hoc/") + encodePathSegment(course) + QLatin1Char('/')
        + encodePathSegment(video) + QLatin1Char('/') + encodePathSegment(token);
}

QString WebSessionClient::resolveWebUrl(const QString &path) const
{
    return ::resolveWebUrl(path, m_settings.webBaseUrl);
}

QString WebSessionClient::decodeHtmlEntities(QString text)
{
    // The leading "::" selects the free function; without it this method would call itself without
    // end.
    return ::decodeHtmlEntities(std::move(text));
}
