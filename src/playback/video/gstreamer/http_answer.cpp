// libsoup before Qt: glib names a member "signals".
#include <libsoup/soup.h>

#include "http_answer.h"

#include "backend/redirect_rules.h"

namespace {

// Caps the text at 18 digits because the largest such number, 999999999999999999, still fits a
// qint64, so the toLongLong() that judge() calls next cannot overflow. Signs, inner spaces and
// empty text fail too: "+5" is no length here, though toLongLong() would take it.
bool isDigits(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

HttpAnswer::Verdict refuse(const char *text)
{
    return {HttpAnswer::Verdict::Kind::refused, std::nullopt, {}, text};
}

// QUrl keeps schemes in lower case, so the exact comparison also covers an address written with
// "HTTP".
bool isWebScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

HttpAnswer HttpAnswer::fromSoup(int status, SoupMessageHeaders *headers)
{
    HttpAnswer answer;
    answer.status = status;
    // The callback captures nothing, as a C function pointer requires, so the answer travels
    // through the data pointer. Names and values are copied, which keeps the result usable after
    // the message that owned the headers is released.
    soup_message_headers_foreach(
        headers,
        [](const char *name, const char *value, gpointer data) {
            static_cast<HttpAnswer *>(data)->fields.append({QByteArray(name), QByteArray(value)});
        },
        &answer);
    return answer;
}

QByteArray HttpAnswer::reasonOf(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Codes not listed fall back by class: 507 gives "Server Error", 418 gives "HTTP Error".
    default: return status >= 500 ? "Server Error" : "HTTP Error";
    }
}

// Framing is checked before the status is looked at, so a redirect or an error with ambiguous
// framing is refused as well, and its body is never read past.
HttpAnswer::Verdict HttpAnswer::judge(const QUrl &requested) const
{
    if (status < 200 || status > 599)
        return refuse("an answer without a final status");

    // Kept across all fields, so lengths in separate Content-Length headers are compared just like
    // those in one list. "5, 5" gives 5, "5, 6" is refused, and "5," is refused for its empty
    // second item.
    std::optional<qint64> length;
    bool transferCoded = false;
    QList<QByteArray> locations;
    for (const auto &[name, value] : fields) {
        if (qstricmp(name.constData(), "Content-Length") == 0) {
            // "n" or "n, n": every length given must be one number, the same each time.
            for (const QByteArray &item : value.split(',')) {
                const QByteArray number = item.trimmed();
                if (!isDigits(number))
                    return refuse("an answer whose length is not a number");
                if (length && *length != number.toLongLong())
                    return refuse("an answer with two different lengths");
                length = number.toLongLong();
            }
        } else if (qstricmp(name.constData(), "Transfer-Encoding") == 0) {
            // Only chunked is understood; "gzip, chunked" would pass a compressed body on.
            if (transferCoded || qstricmp(value.trimmed().constData(), "chunked") != 0)
                return refuse("an answer in a transfer coding other than chunked");
            transferCoded = true;
        } else if (qstricmp(name.constData(), "Content-Encoding") == 0) {
            // The request asked for none: a compressed body is not the segment it claims to be.
            if (qstricmp(value.trimmed().constData(), "identity") != 0)
                return refuse("an answer in a content coding that was not asked for");
        } else if (qstricmp(name.constData(), "Location") == 0) {
            locations.append(value.trimmed());
        }
    }
    if (transferCoded && length)
        return refuse("an answer with both a length and a transfer coding");

    if (isHttpRedirect(status) && !locations.isEmpty()) {
        if (locations.size() > 1)
            return refuse("a redirect to more than one address");
        // A relative target is resolved against the address just requested: "b" in answer to
        // /a/list leads to /a/b.
        const QUrl target = QUrl::fromEncoded(locations.first());
        if (locations.first().isEmpty() || !target.isValid())
            return refuse("a redirect to an address that is not valid");
        // The fragment stays with the client and credentials never come from a server.
        const QUrl next = requested.resolved(target).adjusted(QUrl::RemoveFragment | QUrl::RemoveUserInfo);
        if (!next.isValid() || !isWebScheme(next) || next.host().isEmpty())
            return refuse("a redirect to an address that is not allowed");
        // Going from http up to https is allowed. The other way would send the next request, with
        // its headers, unencrypted.
        if (requested.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
            return refuse("a redirect from https to http");
        return {Verdict::Kind::redirect, std::nullopt, next, {}};
    }
    // A redirect status that came without a Location also ends here and fails the request as a
    // plain status.
    if (status < 200 || status > 299)
        return {Verdict::Kind::status, std::nullopt, {}, reasonOf(status)};
    // These two statuses carry no body, whatever the headers say. The length of 0 lets
    // HttpFetch::open() end the body at once.
    if (status == 204 || status == 205)
        length = 0;
    return {Verdict::Kind::body, length, {}, {}};
}
