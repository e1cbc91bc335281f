/*
 * Parses the relay's incoming request heads and converts between media addresses and relay paths.
 * relayPath() and parseRelayPath() are counterparts and must change together; scheme, host, port,
 * path and query survive the trip, user info and fragment do not.
 */
#include "relay_request.h"

#include <QList>

std::optional<RelayRequest> parseRelayRequest(const QByteArray &head)
{
    if (head.size() > kRelayRequestHeadLimit)
        return std::nullopt;
    const QList<QByteArray> lines = head.split('\n');
    // Trimming removes the carriage return that splitting at '\n' leaves.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || !requestLine[1].startsWith('/'))
        return std::nullopt;
    RelayRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon or with nothing before it.
        if (colon <= 0)
            return std::nullopt;
        if (line.left(colon).trimmed().compare("range", Qt::CaseInsensitive) == 0)
            request.range = line.mid(colon + 1).trimmed();
    }
    return request;
}

QByteArray relayPath(const QByteArray &streamId, const QUrl &upstream)
{
    QByteArray host = upstream.host(QUrl::FullyEncoded).toUtf8();
    // QUrl gives the host without brackets, and its colons would otherwise run into the port's.
    if (host.contains(':'))
        host = '[' + host + ']'; // an IPv6 address
    QByteArray authority = QUrl::toPercentEncoding(QString::fromUtf8(host), ":[]");
    if (upstream.port() >= 0)
        authority += ':' + QByteArray::number(upstream.port());
    QByteArray path = upstream.path(QUrl::FullyEncoded).toUtf8();
    if (!path.startsWith('/'))
        path.prepend('/');
    QByteArray out = '/' + streamId + '/' + upstream.scheme().toLatin1() + '/' + authority + path;
    if (upstream.hasQuery())
        out += '?' + upstream.query(QUrl::FullyEncoded).toUtf8();
    return out;
}

std::optional<RelayRoute> parseRelayPath(const QByteArray &target)
{
    // "", id, scheme, authority, then the path's own segments
    const QList<QByteArray> parts = target.split('/');
    if (parts.size() < 5 || !parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    const QByteArray scheme = parts[2];
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    const QByteArray authority = QByteArray::fromPercentEncoding(parts[3]);
    // Decoding can bring these out of %40 or %2F; either would change which part of the address is
    // read as the host.
    if (authority.isEmpty() || authority.contains('@') || authority.contains('/'))
        return std::nullopt;
    // Three slashes precede the authority's end: "/ab12/https/host:8443/live/a.ts" gives 0 + 4 + 5
    // + 9 + 3 = 21, the slash before "live". Cutting the target there keeps the path and query
    // exactly as sent.
    const qsizetype pathStart = parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size() + 3;
    const QUrl upstream = QUrl::fromEncoded(scheme + "://" + authority + target.mid(pathStart), QUrl::StrictMode);
    if (!upstream.isValid() || upstream.host().isEmpty())
        return std::nullopt;
    return RelayRoute{parts[1], upstream};
}
