/*
 * Decides which addresses the updaters may use. isAllowedUpdateUrl() refuses at the first rule an
 * address breaks and accepts only on a host match; selectFeedUrl() picks the desktop feed by
 * platform and puts it through the same test.
 */
#include "update_url_rules.h"

#include <QRegularExpression>
#include <QUrl>

bool isAllowedUpdateUrl(const QString &url, const QStringList &allowedHosts)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    if (parsed.scheme().toLower() != QLatin1String("https"))
        return false;
    if (!parsed.userInfo().isEmpty())
        return false;
    // Lower case on both sides makes the comparison below ignore case; brackets are stripped so
    // that an IPv6 literal is caught by its colon.
    QString host = parsed.host().trimmed().toLower();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return false;
    static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    if (ipv4.match(host).hasMatch() || host.contains(QLatin1Char(':')))
        return false;
    for (const QString &allowed : allowedHosts) {
        if (allowed.trimmed().toLower() == host)
            return true;
    }
    return false;
}

std::optional<QString> selectFeedUrl(const DesktopUpdateSettings &settings, HostPlatform platform)
{
    if (!settings.enabled)
        return std::nullopt;
    const int seconds = settings.scheduledCheckSeconds;
    // So 0 and 3600 pass, while -1, 1 and 3599 are refused.
    if (seconds < 0 || (seconds >= 1 && seconds <= 3599))
        return std::nullopt;
    QString feed;
    if (platform == HostPlatform::MacOS)
        feed = settings.macosFeedUrl;
    else if (platform == HostPlatform::Windows)
        feed = settings.windowsFeedUrl;
    else
        return std::nullopt;
    if (!isAllowedUpdateUrl(feed, settings.allowedHosts))
        return std::nullopt;
    return feed;
}
