/*
 * Answers one HTTP request from a loopback connection with what the media host sends. readHead()
 * collects the request and finds its stream, fetch() asks the host, answerHead() sorts the answer
 * into redirect, possible playlist or plain body, pump() moves the bytes and finishUpstream()
 * handles the end. m_reply is null while no upstream transfer is held, which the slots check
 * first. Once m_answered is set, no other status can be sent, so a later failure resets the
 * connection instead.
 */
#include "relay_exchange.h"

#include "backend/redirect_rules.h"
#include "playback/video/relay/hls_playlist_rewrite.h"
#include "playback/video/relay/relay_streams.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

Q_LOGGING_CATEGORY(lcRelay, "zxr.playback.relay")

namespace {

// Bytes held for libmpv before the relay stops reading from the media host.
constexpr qint64 kSocketBacklog = 1024 * 1024;
// A full reply buffer makes Qt stop reading from the host, so a slow reader on the socket slows
// the download instead of filling memory.
constexpr qint64 kReplyBuffer = 512 * 1024;
constexpr int kTransferTimeoutMs = 15000;

} // namespace

RelayExchange::RelayExchange(QTcpSocket *socket, std::shared_ptr<RelayStreams> streams, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_socket(socket), m_streams(std::move(streams)), m_network(network)
{
    // The server hands the socket out as its own child; taking it over makes it end with this
    // exchange.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &RelayExchange::readHead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &RelayExchange::pump);
    connect(m_socket, &QTcpSocket::disconnected, this, &RelayExchange::close);
    // Bytes that came in before readyRead was connected raise no further signal, so they are read
    // here.
    readHead();
}

RelayExchange::~RelayExchange()
{
    if (m_reply) {
        // Disconnected first, because abort() emits finished and would call back into this object.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void RelayExchange::readHead()
{
    if (m_headRead) {
        m_socket->readAll(); // one request per connection; anything after it is dropped
        return;
    }
    // Caps what is held at 16384 + 4 bytes, the longest head and the blank line that ends it: with
    // 1000 bytes held, at most 15388 more are read.
    m_head += m_socket->read(kRelayRequestHeadLimit + 4 - m_head.size());
    const qsizetype end = m_head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_head.size() > kRelayRequestHeadLimit)
            fail(431, "Request Header Fields Too Large");
        return;
    }
    m_headRead = true;
    const std::optional<RelayRequest> request = parseRelayRequest(m_head.left(end));
    if (!request)
        return fail(400, "Bad Request");
    if (request->method != "GET")
        return fail(405, "Method Not Allowed");
    const std::optional<RelayRoute> route = parseRelayPath(request->target);
    // A malformed path and the id of a replaced stream both end in the same 404.
    const std::optional<StreamHeaders> headers = route ? m_streams->headersOf(route->streamId) : std::nullopt;
    if (!headers)
        return fail(404, "Not Found");
    // Kept as copies, so later redirect hops still have their headers when the current stream
    // changes meanwhile.
    m_request = *request;
    m_streamId = route->streamId;
    m_headers = *headers;
    fetch(route->upstream);
}

void RelayExchange::fetch(const QUrl &url)
{
    m_url = url;
    // Each hop has a head of its own, so answerHead() must run again for the new reply.
    m_headSeen = false;
    QNetworkRequest request(url);
    for (const auto &[name, value] : m_headers.forRequest(url))
        request.setRawHeader(name, value);
    // Bytes pass through as the media host sends them.
    request.setRawHeader("Accept-Encoding", "identity");
    // A playlist has to arrive whole to be rewritten, so a path ending in .m3u8 is asked for
    // without the range.
    if (!m_request.range.isEmpty() && !url.path().endsWith(QLatin1String(".m3u8")))
        request.setRawHeader("Range", m_request.range);
    // The headers above are the whole of it: no jar adds or keeps cookies, redirects come back here.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kTransferTimeoutMs);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(kReplyBuffer);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &RelayExchange::answerHead);
    connect(m_reply, &QNetworkReply::readyRead, this, &RelayExchange::pump);
    connect(m_reply, &QNetworkReply::finished, this, &RelayExchange::finishUpstream);
}

void RelayExchange::answerHead()
{
    // Reached from metaDataChanged, possibly more than once, and from finishUpstream(); each hop's
    // head is acted on once.
    if (m_headSeen || !m_reply)
        return;
    const QVariant statusValue = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusValue.isValid())
        return;
    m_headSeen = true;
    const int status = statusValue.toInt();
    if (isHttpRedirect(status)) {
        // Location may be relative: "seg/2.ts" received for the path "/live/a.ts" leads to
        // "/live/seg/2.ts" on the same host.
        const QUrl next = m_url.resolved(QUrl::fromEncoded(m_reply->rawHeader("Location")));
        QNetworkReply *old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        // Not deleted at once, since this runs inside one of the old reply's own signals.
        old->deleteLater();
        // Five hops are followed; the sixth makes the count 6 and is refused.
        if (++m_hops > kMaxRedirects || !isAllowedRedirect(m_url, next)) {
            qCWarning(lcRelay).noquote() << "MediaRelay: redirect refused after" << m_hops << "hops";
            return fail(502, "Bad Gateway");
        }
        fetch(next);
        return;
    }
    // A playlist is answered whole, rewritten, once it has arrived; what only claims to be one is
    // passed on as it comes, once its first bytes have told.
    m_undecided = looksLikeHlsPlaylist(m_reply->rawHeader("Content-Type"), {}) || m_url.path().endsWith(QLatin1String(".m3u8"));
    if (!m_undecided)
        passOn();
}

void RelayExchange::passOn()
{
    m_answered = true;
    QList<std::pair<QByteArray, QByteArray>> fields;
    for (const char *name : {"Content-Type", "Content-Length", "Content-Range", "Accept-Ranges"}) {
        if (m_reply->hasRawHeader(name))
            fields.append({name, m_reply->rawHeader(name)});
    }
    writeHead(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
              m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), fields);
    // Body bytes held back while the kind of answer was undecided go out first, right after the
    // head; pump() then sends the rest.
    m_socket->write(m_playlistBody);
    m_playlistBody.clear();
    pump();
}

// Driven from both ends: readyRead brings new bytes, bytesWritten tells that the socket has room
// again. Without the latter a transfer would stall once both buffers are full, as no more
// readyRead would come.
void RelayExchange::pump()
{
    if (!m_reply)
        return;
    if (m_undecided || m_playlist) {
        m_playlistBody += m_reply->readAll();
        // Sixteen bytes are enough to decide; a shorter body is decided when the host is done.
        if (m_undecided && (m_playlistBody.size() >= 16 || m_upstreamDone)) {
            m_undecided = false;
            m_playlist = looksLikeHlsPlaylist({}, m_playlistBody);
            if (!m_playlist)
                return passOn();
        }
        if (m_playlistBody.size() > kPlaylistLimit)
            fail(502, "Bad Gateway");
        return;
    }
    if (!m_answered)
        return;
    // The check comes before each write of up to 512 KiB, so the socket holds less than 1.5 MiB at
    // most. The rest waits in the reply.
    while (m_reply->bytesAvailable() > 0 && m_socket->bytesToWrite() < kSocketBacklog)
        m_socket->write(m_reply->read(kReplyBuffer));
    // The host may finish long before the socket has drained, so the reply is kept until its last
    // byte is read. disconnectFromHost() still sends what is queued.
    if (m_upstreamDone && m_reply->bytesAvailable() == 0) {
        m_reply->deleteLater();
        m_reply = nullptr;
        // A body cut short must reach libmpv as one, not as a normal end.
        m_cut ? reset() : m_socket->disconnectFromHost();
    }
}

void RelayExchange::finishUpstream()
{
    if (!m_reply)
        return;
    if (!m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        // No answer at all: refused, unreachable, a certificate that does not check, a time-out.
        qCWarning(lcRelay).noquote() << "MediaRelay: no answer from the media host:" << m_reply->error();
        return fail(502, "Bad Gateway");
    }
    QNetworkReply *reply = m_reply;
    // The head may not have been handled yet when the reply finishes.
    answerHead();
    if (m_reply != reply)
        return; // a redirect is being followed, or was refused
    // Set before pump(), which needs it to decide a very short body and to close the connection.
    m_upstreamDone = true;
    // Qt numbers connection and proxy errors below ContentAccessDenied. A 404 gives
    // ContentNotFoundError, which lies above it: a complete answer, passed on with its status.
    m_cut = m_reply->error() != QNetworkReply::NoError && m_reply->error() < QNetworkReply::ContentAccessDenied;
    pump();
    if (!m_reply || !m_playlist)
        return; // passed on, or refused as too long
    // Half a playlist would read as a complete, shorter one.
    if (m_cut)
        return reset();
    // The port libmpv connected to, so the rewritten addresses come back to this same server.
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(m_socket->localPort());
    // m_url is the address of the last hop, so relative entries resolve against where the playlist
    // really came from.
    const QByteArray body = rewriteHlsPlaylist(m_playlistBody, m_url, [&](const QUrl &address) {
        return origin + relayPath(m_streamId, address);
    });
    m_answered = true;
    // The length is counted anew, since rewriting changes the size of the body.
    writeHead(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
              m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
              {{"Content-Type", "application/vnd.apple.mpegurl"}, {"Content-Length", QByteArray::number(body.size())}});
    m_socket->write(body);
    m_reply->deleteLater();
    m_reply = nullptr;
    m_socket->disconnectFromHost();
}

void RelayExchange::reset()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
#ifdef Q_OS_UNIX
    // As the media host's own broken connection reached libmpv before: a reset, not an end.
    const linger hard{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
#endif
    // The linger option, on with zero seconds, turns this close into a TCP reset that drops unsent
    // data. It has to be set while the socket still has its descriptor.
    m_socket->abort();
}

// Ends the exchange early: with an empty answer of the given status while no head has been sent,
// otherwise with a reset.
void RelayExchange::fail(int status, const QByteArray &reason)
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (!m_answered) {
        m_answered = true;
        writeHead(status, reason, {{"Content-Length", "0"}});
        m_socket->disconnectFromHost();
    } else {
        reset();
    }
}

void RelayExchange::writeHead(int status, const QByteArray &reason, const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    // HTTP/2 hosts send no reason phrase, so a placeholder fills its place.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + (reason.isEmpty() ? QByteArray("Status") : reason) + "\r\n";
    for (const auto &[name, value] : fields)
        head += name + ": " + value + "\r\n";
    // The closing connection marks the end of a body that has no Content-Length.
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
}

void RelayExchange::close()
{
    // Deferred, because the socket whose signal calls this is a child of the exchange. The
    // destructor then stops a transfer still running.
    deleteLater();
}
