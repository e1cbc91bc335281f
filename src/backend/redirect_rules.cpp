/*
 * Stateless URL checks that compare scheme and host without regard to case.
 */
#include "redirect_rules.h"

namespace {

int portOf(const QUrl &url)
{
    // An explicit port wins; otherwise https gives 443 and any other scheme 80, so an https
    // address without a port matches the same one with :443.
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

bool isHttpRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && portOf(a) == portOf(b);
}

bool isAllowedRedirect(const QUrl &from, const QUrl &to)
{
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || to.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Only an https start restricts the target: http to https passes, https to http fails.
    return from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || scheme == QLatin1String("https");
}
