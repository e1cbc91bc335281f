/*
 * Turns the contact text stored for a support channel into an address that can be opened, and
 * supplies the label and icon shown with it. contactLink() passes a complete web address through
 * unchanged; other text goes to a branch for its provider, where the helpers strip prefixes, cut
 * queries or keep digits before the link is built. effectiveContactOptions() comes before that
 * step and puts group links into a copy of the options.
 */
#include "contact_link.h"

#include <QRegularExpression>

namespace {

const QString kWhatsAppHost = QStringLiteral("wa.me");
const QString kTelegramHost = QStringLiteral("t.me");
const QString kZaloHost = QStringLiteral("zalo.me");
const QString kMessengerHost = QStringLiteral("m.me");

// Drops a leading "http://" or "https://" followed by one of `hosts` and "/".
QString stripAddressPrefix(const QString &text, const QStringList &hosts)
{
    // The first match ends the search, so at most one prefix is removed per call.
    for (const QString &scheme : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        for (const QString &host : hosts) {
            const QString prefix = scheme + host + QLatin1Char('/');
            if (text.startsWith(prefix, Qt::CaseInsensitive))
                return text.mid(prefix.size());
        }
    }
    return text;
}

// Trim, drop leading slashes, cut at the first "?" and then "#", trim again.
QString cleanPath(QString text)
{
    text = text.trimmed();
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    // Only the path is left after both cuts: "/name ?a=1#b" becomes "name ", and the last trim
    // removes the blank that the cut exposed.
    if (const qsizetype at = text.indexOf(QLatin1Char('?')); at >= 0)
        text.truncate(at);
    if (const qsizetype at = text.indexOf(QLatin1Char('#')); at >= 0)
        text.truncate(at);
    return text.trimmed();
}

QUrl shortLink(const QString &host, const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    // Beside a host, a path must begin with a slash or QUrl treats the address as invalid. An
    // empty path leaves just the host.
    if (!path.isEmpty())
        url.setPath(QLatin1Char('/') + path);
    return url;
}

QString keepOnly(const QString &text, const QString &extra)
{
    QString kept;
    for (const QChar c : text) {
        // Compares with ASCII 0 to 9, so digits of other scripts are dropped too. "+84 90-123"
        // with "+" as `extra` gives "+8490123".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || extra.contains(c))
            kept.append(c);
    }
    return kept;
}

} // namespace

std::optional<QUrl> contactLink(const OpenChatOption &option)
{
    const QString info = option.info.trimmed();
    if (info.isEmpty())
        return std::nullopt;

    // Strict parsing refuses an address with a blank in it, so such text goes on to the provider
    // branches. So does a bare user name, which parses but has no scheme.
    const QUrl parsed(info, QUrl::StrictMode);
    if (parsed.isValid() && !parsed.scheme().isEmpty()) {
        const QString scheme = parsed.scheme().toLower();
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty())
            return parsed;
        // A valid address with another scheme, such as mailto:, or a web scheme without a host
        // ends here whatever the provider.
        return std::nullopt;
    }

    switch (option.provider) {
    case OpenChatProvider::whatsapp: {
        const QString digits = keepOnly(info, {});
        if (digits.isEmpty())
            return std::nullopt;
        return shortLink(kWhatsAppHost, digits);
    }
    case OpenChatProvider::phone: {
        const QString number = keepOnly(info, QStringLiteral("+"));
        // A lone "+" is no number to call.
        if (keepOnly(number, {}).isEmpty())
            return std::nullopt;
        QUrl url;
        url.setScheme(QStringLiteral("tel"));
        url.setPath(number);
        return url;
    }
    case OpenChatProvider::telegram: {
        QString rest = info;
        // The "@" goes first because a prefix is matched only at the very start of the text.
        if (rest.startsWith(QLatin1Char('@')))
            rest.remove(0, 1);
        rest = stripAddressPrefix(rest, {kTelegramHost});
        return shortLink(kTelegramHost, cleanPath(rest));
    }
    case OpenChatProvider::zalo:
        return shortLink(kZaloHost, cleanPath(stripAddressPrefix(info, {kZaloHost})));
    case OpenChatProvider::messenger: {
        // Each pass works on what the one before left, and the remainder becomes the path on m.me.
        QString rest = stripAddressPrefix(info, {kMessengerHost, QStringLiteral("www.me")});
        rest = stripAddressPrefix(rest, {QStringLiteral("m.facebook.com")});
        rest = stripAddressPrefix(rest, {QStringLiteral("facebook.com"), QStringLiteral("www.facebook.com")});
        return shortLink(kMessengerHost, cleanPath(rest));
    }
    }
    return std::nullopt;
}

QString defaultContactLabel(OpenChatProvider provider)
{
    switch (provider) {
    case OpenChatProvider::zalo:
        return QStringLiteral("Zalo");
    case OpenChatProvider::messenger:
        return QStringLiteral("Messenger");
    case OpenChatProvider::telegram:
        return QStringLiteral("Telegram");
    case OpenChatProvider::phone:
        return QStringLiteral("Gọi điện");
    case OpenChatProvider::whatsapp:
        return QStringLiteral("WhatsApp");
    }
    return {};
}

QString contactDisplayLabel(const OpenChatOption &option)
{
    const QString own = option.label.value_or(QString()).trimmed();
    return own.isEmpty() ? defaultContactLabel(option.provider) : own;
}

QString contactIconSource(OpenChatProvider provider)
{
    // The icon file is named after the provider's serialised name, so the two must be renamed
    // together.
    return QStringLiteral("qrc:/assets/images/contact/") + openChatProviderName(provider) + QStringLiteral(".svg");
}

QList<OpenChatOption> effectiveContactOptions(const QList<OpenChatOption> &configured,
                                              const QString &messengerGroupUrl, const QString &zaloGroupUrl)
{
    const QString messenger = messengerGroupUrl.trimmed();
    const QString zalo = zaloGroupUrl.trimmed();
    // Edits a copy, so `configured` stays as it was. Labels and order are kept, and a group link
    // with no matching option adds nothing.
    QList<OpenChatOption> options = configured;
    for (OpenChatOption &option : options) {
        if (option.provider == OpenChatProvider::messenger && !messenger.isEmpty())
            option.info = messenger;
        else if (option.provider == OpenChatProvider::zalo && !zalo.isEmpty())
            option.info = zalo;
    }
    return options;
}
