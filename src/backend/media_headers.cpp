/*
 * Decides which cookies, Referer and User-Agent a request to a given address carries. forRequest
 * collects the lines from cookieHeaderFor and refererFor and leaves out empty ones. Cookies pass
 * through cookieMatches one by one, while the Referer turns on whether page and target share an
 * origin. Both depend on the URL given, so a result must not be reused for another address or
 * redirect hop.
 */
#include "media_headers.h"

#include "redirect_rules.h"

#include <algorithm>

namespace {

bool domainMatches(const QString &host, const QString &domain)
{
    if (domain.startsWith(QLatin1Char('.'))) {
        // A cookie set with a Domain attribute: that host and every host below it.
        const QString bare = domain.mid(1);
        // The suffix test keeps the leading dot: ".example.org" covers "a.example.org" but not
        // "badexample.org".
        return host.compare(bare, Qt::CaseInsensitive) == 0 || host.endsWith(domain, Qt::CaseInsensitive);
    }
    return host.compare(domain, Qt::CaseInsensitive) == 0; // host-only
}

bool pathMatches(const QString &requestPath, const QString &cookiePath)
{
    const QString path = requestPath.isEmpty() ? QStringLiteral("/") : requestPath;
    const QString scope = cookiePath.isEmpty() ? QStringLiteral("/") : cookiePath;
    if (path == scope)
        return true;
    // A prefix must end at a segment boundary: "/app" covers "/app/x", not "/apple". Indexing at
    // scope.size() stays in range because the path starts with the scope and is not equal to it,
    // hence longer.
    return path.startsWith(scope) && (scope.endsWith(QLatin1Char('/')) || path.at(scope.size()) == QLatin1Char('/'));
}

} // namespace

bool cookieMatches(const QNetworkCookie &cookie, const QUrl &url, const QDateTime &now)
{
    if (cookie.isSecure() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    // A session cookie has no expiry date to compare; a cookie expiring exactly now is already
    // out.
    if (!cookie.isSessionCookie() && cookie.expirationDate() <= now)
        return false;
    return !url.host().isEmpty() && domainMatches(url.host(), cookie.domain()) && pathMatches(url.path(QUrl::FullyEncoded), cookie.path());
}

QByteArray MediaHeaders::cookieHeaderFor(const QUrl &url, const QDateTime &now) const
{
    QList<QNetworkCookie> matching;
    for (const QNetworkCookie &cookie : cookies) {
        if (cookieMatches(cookie, url, now))
            matching.append(cookie);
    }
    // Longer paths first, as browsers order them; otherwise the jar's order.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const QNetworkCookie &a, const QNetworkCookie &b) { return a.path().size() > b.path().size(); });
    QByteArray header;
    for (const QNetworkCookie &cookie : matching) {
        if (!header.isEmpty())
            header += "; ";
        header += cookie.name() + '=' + cookie.value();
    }
    return header;
}

QByteArray MediaHeaders::refererFor(const QUrl &url) const
{
    const QUrl page(referer);
    if (referer.isEmpty() || !page.isValid())
        return {};
    // The same origin gets the page's path and query too; the fragment and any user name or
    // password are cut.
    if (isSameOrigin(page, url))
        return page.adjusted(QUrl::RemoveFragment | QUrl::RemoveUserInfo).toEncoded();
    // Never from a secure page to a plain request; elsewhere only the page's origin.
    if (page.scheme() == QLatin1String("https") && url.scheme() != QLatin1String("https"))
        return {};
    return page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toEncoded() + '/';
}

QList<HeaderLine> MediaHeaders::forRequest(const QUrl &url, const QDateTime &now) const
{
    QList<HeaderLine> lines;
    if (const QByteArray cookie = cookieHeaderFor(url, now); !cookie.isEmpty())
        lines.append({"Cookie", cookie});
    if (const QByteArray from = refererFor(url); !from.isEmpty())
        lines.append({"Referer", from});
    if (!userAgent.isEmpty())
        lines.append({"User-Agent", userAgent.toUtf8()});
    return lines;
}
