/*
 * Sends GET and form POST requests to the web site through one network manager that shares its
 * cookie jar with the client's holders. A call resolves its address with urlFor, gets default
 * headers, time-out and redirect policy from requestFor, then awaits exchangeHttp and repacks the
 * answer.
 */
#include "web_client.h"

#include "system_proxy.h"

#include "web_cookie_jar.h"

WebClient::WebClient(ApiSettings settings, std::shared_ptr<WebCookieJar> jar, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_jar(std::move(jar))
{
    // Must come before the first request, or that request could bypass the system proxy rules.
    useSystemProxies();
    m_network.setCookieJar(m_jar.get());
    // setCookieJar adopts the jar; the shared pointer stays its only owner.
    m_jar->setParent(nullptr);
    // A configured timeout of 30 gives (30 + 15) * 1000 = 45000 ms.
    setTimeoutMs(configuredTimeoutMs());
}

void WebClient::setTimeoutMs(int ms)
{
    // requestFor copies this value into each request, so a change affects only requests built
    // afterwards.
    m_timeoutMs = ms;
    m_network.setTransferTimeout(ms);
}

WebClient::~WebClient()
{
    // The manager must not touch the jar once this channel is gone; the jar may live on.
    m_network.setCookieJar(nullptr);
}

QString WebClient::webRoot() const
{
    QString root = m_settings.webBaseUrl;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // Exactly one slash ends the result, however many the setting has; an empty setting gives "/".
    return root + QLatin1Char('/');
}

QUrl WebClient::urlFor(const QString &pathOrUrl) const
{
    // The lower-cased copy serves only the scheme test; the address itself keeps its case, since
    // paths can be case-sensitive.
    const QString lower = pathOrUrl.toLower();
    if (lower.startsWith(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://")))
        return QUrl(pathOrUrl);
    QString root = webRoot();
    // Without its slash, the root gives the same address for "dang-nhap" and "/dang-nhap".
    root.chop(1);
    return QUrl(pathOrUrl.startsWith(QLatin1Char('/')) ? root + pathOrUrl : root + QLatin1Char('/') + pathOrUrl);
}

QNetworkRequest WebClient::requestFor(const QUrl &url, const HeaderList &headers) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", clientUserAgent().toUtf8());
    request.setRawHeader("Referer", webRoot().toUtf8());
    // Runs after the defaults because setRawHeader replaces a header of the same name; a caller's
    // Referer therefore wins.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMs());
    applyRedirectPolicy(request);
    return request;
}

QCoro::Task<WebResponse> WebClient::get(QString pathOrUrl, HeaderList headers)
{
    const HttpAnswer answer = co_await exchangeHttp(&m_network, requestFor(urlFor(pathOrUrl), headers), "GET");
    co_return WebResponse{answer.status, answer.body, answer.finalUrl};
}

QCoro::Task<WebResponse> WebClient::postForm(QString pathOrUrl, FormFields fields, HeaderList headers)
{
    QNetworkRequest request = requestFor(urlFor(pathOrUrl), headers);
    // Set after the caller's headers, so a Content-Type passed in is overwritten to match the
    // encoded body.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const HttpAnswer answer = co_await exchangeHttp(&m_network, std::move(request), "POST", encodeFormBody(fields));
    co_return WebResponse{answer.status, answer.body, answer.finalUrl};
}
