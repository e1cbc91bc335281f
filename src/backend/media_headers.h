#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QPair>
#include <QString>
#include <QUrl>

// One header line of an HTTP request, as it goes out.
using HeaderLine = QPair<QByteArray, QByteArray>;

// What the requests of one video (its playlist, every segment, every redirect hop) carry, decided
// for each request as a browser decides: the web session's cookies whose domain, path and Secure
// flag match that request's address; the player page as Referer on the page's own origin, only
// that origin on another one and nothing from https to http; the app's User-Agent everywhere. A
// playlist may name, or a redirect reach, any host: the account's cookies and the play token in
// the page address stay with the service's own.
struct MediaHeaders {
    QList<QNetworkCookie> cookies; // as the jar keeps them: host-only cookies have a domain without a leading dot
    QString referer;
    QString userAgent;

    // Cookie (when any cookie matches), Referer (when one is due) and User-Agent, in this order.
    QList<HeaderLine> forRequest(const QUrl &url, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    // "name=value; name=value" of the cookies `url` gets; "" when none.
    QByteArray cookieHeaderFor(const QUrl &url, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    // The Referer `url` gets; "" when none.
    QByteArray refererFor(const QUrl &url) const;

    bool operator==(const MediaHeaders &) const = default;
};

// Whether a cookie the jar keeps goes with a request to `url` (domain, path, Secure, expiry).
bool cookieMatches(const QNetworkCookie &cookie, const QUrl &url, const QDateTime &now);
