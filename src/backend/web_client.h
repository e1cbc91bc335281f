#pragma once

#include "client_user_agent.h"
#include "backend/api_settings.h"
#include "form_fields.h"
#include "http_exchange.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

#include <memory>

class WebCookieJar;

// One answer of the web site: status below 500, body as text, the address after redirects.
struct WebResponse {
    int status = 0;
    QString body;
    QUrl finalUrl;
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The channel to the web site, the way a mobile browser talks to it: the jar's cookies go with
// every request and every answer's cookies (redirect answers included) go into the jar.
// Status rule as on the API channel; an empty body is an answer here.
class WebClient : public QObject
{
    Q_OBJECT

public:
    WebClient(ApiSettings settings, std::shared_ptr<WebCookieJar> jar, QObject *parent = nullptr);
    ~WebClient() override;

    // `pathOrUrl` is a site path ("/dang-nhap") or a full address. `headers` are added to (and
    // replace) the channel's defaults.
    QCoro::Task<WebResponse> get(QString pathOrUrl, HeaderList headers = {});
    QCoro::Task<WebResponse> postForm(QString pathOrUrl, FormFields fields, HeaderList headers = {});

    // webBaseUrl without its trailing slashes, then one "/".
    QString webRoot() const;
    QUrl urlFor(const QString &pathOrUrl) const;
    // Connect and receive time-out of this channel: the configured one plus 15 seconds.
    int configuredTimeoutMs() const { return (m_settings.timeout + 15) * 1000; }
    int timeoutMs() const { return m_timeoutMs; }
    // Tests shorten it rather than wait the real one out.
    void setTimeoutMs(int ms);
    const ApiSettings &settings() const { return m_settings; }
    WebCookieJar &cookieJar() const { return *m_jar; }
    std::shared_ptr<WebCookieJar> sharedCookieJar() const { return m_jar; }

private:
    QNetworkRequest requestFor(const QUrl &url, const HeaderList &headers) const;

    ApiSettings m_settings;
    std::shared_ptr<WebCookieJar> m_jar;
    QNetworkAccessManager m_network;
    int m_timeoutMs = 0;
};
