/*
 * Sends requests to the JSON API as coroutines over one shared network manager. get(), putForm()
 * and postForm() go through send(), which returns just the body text; getAnswer() calls
 * exchangeHttp() itself to hand back the whole answer. Both routes build their request in
 * requestFor(), so headers, cookie rules, time-out and redirect policy are the same.
 */
#include "api_client.h"

#include "system_proxy.h"

#include "client_user_agent.h"
#include "no_cookie_jar.h"

ApiClient::ApiClient(ApiSettings settings, QObject *parent) : QObject(parent), m_settings(std::move(settings))
{
    useSystemProxies();
    m_network.setCookieJar(new NoCookieJar(&m_network));
    // Settings hold seconds and Qt takes milliseconds: the default 30 becomes 30000.
    m_network.setTransferTimeout(m_settings.timeout * 1000);
}

QUrl ApiClient::urlFor(const QString &path) const
{
    // Plain joining of text, not URL resolution: the path brings its own leading slash, and
    // segments made from data must already be encoded.
    return QUrl(m_settings.apiBaseUrl + path);
}

QNetworkRequest ApiClient::requestFor(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("User-Agent", clientUserAgent().toUtf8());
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(m_settings.timeout * 1000);
    applyRedirectPolicy(request);
    return request;
}

// Parameters are taken by value here and below, because a reference could dangle once the
// coroutine is suspended.
QCoro::Task<QString> ApiClient::get(QString path)
{
    co_return co_await send(urlFor(path), "GET", std::nullopt);
}

QCoro::Task<QString> ApiClient::putForm(QString path, FormFields fields)
{
    co_return co_await send(urlFor(path), "PUT", std::move(fields));
}

QCoro::Task<QString> ApiClient::postForm(QString path, FormFields fields)
{
    co_return co_await send(urlFor(path), "POST", std::move(fields));
}

QCoro::Task<HttpAnswer> ApiClient::getAnswer(QString path, QUrlQuery query)
{
    QUrl url = urlFor(path);
    // setQuery() replaces any query already in the path, so an empty one is skipped to leave the
    // path's own intact.
    if (!query.isEmpty())
        url.setQuery(query);
    QByteArray noBody;
    HttpAnswer answer = co_await exchangeHttp(&m_network, requestFor(url), "GET", std::move(noBody), m_maxAnswerBytes);
    co_return answer;
}

QCoro::Task<QString> ApiClient::send(QUrl url, QByteArray verb, std::optional<FormFields> fields)
{
    QNetworkRequest request = requestFor(url);
    QByteArray body;
    // No fields means no content type and an empty body; an empty field list still sends the form
    // content type.
    if (fields) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        body = encodeFormBody(*fields);
    }
    // An empty body is an answer too: some endpoints answer nothing on purpose (an empty course
    // list, the session registration), and the decoders report it where content is required.
    const HttpAnswer answer = co_await exchangeHttp(&m_network, std::move(request), std::move(verb), std::move(body),
                                                    m_maxAnswerBytes);
    co_return answer.body;
}
