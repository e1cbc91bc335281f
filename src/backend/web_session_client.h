#pragma once

#include "backend/api_settings.h"
#include "media_headers.h"
#include "web_client.h"
#include "web_cookie_state.h"

#include <QList>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include <memory>

class WebCookieJar;

// The generic web site operations: testing the web session, the jar's cookies, the headers of
// media requests and the site's addresses. The sign-in and the player build their own operations
// on client() and cookieJar().
class WebSessionClient
{
public:
    WebSessionClient(ApiSettings settings, std::shared_ptr<WebClient> client, std::shared_ptr<WebCookieJar> jar);

    // GETs the path; fails with WebSessionError when the site answers with its login page or the
    // request gets no answer.
    QCoro::Task<> warm(QString path);
    void clearCookies();
    WebCookieState readWebCookies() const;
    // "name=value; name=value" of the cookies the jar holds for the web root; "" when none.
    QString cookieHeader() const;
    // What the video's requests carry: the jar's cookies as they stand now, the referer (a path of
    // the site, an absolute address, or "" for the site's root) and the app's User-Agent.
    MediaHeaders mediaHeaders(const QString &referer) const;
    QString lessonPageUrl(const QString &course, const QString &video, const QString &token) const;
    QString resolveWebUrl(const QString &path) const;
    static QString decodeHtmlEntities(QString text);

    // webBaseUrl without its trailing slashes, then one "/".
    QString webRoot() const;
    QString webRootWithoutSlash() const;
    // The headers every web site operation sends explicitly.
    HeaderList siteHeaders() const;

    const ApiSettings &settings() const { return m_settings; }
    WebClient &client() const { return *m_client; }
    WebCookieJar &cookieJar() const { return *m_jar; }

private:
    ApiSettings m_settings;
    std::shared_ptr<WebClient> m_client;
    std::shared_ptr<WebCookieJar> m_jar;
};
