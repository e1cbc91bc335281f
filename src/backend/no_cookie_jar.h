#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

// The API channel carries no cookies: this jar forgets what it is given and offers nothing.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};
