// GIO before Qt: glib names a member "signals".
#include <gio/gio.h>

#include "http_fetch.h"

namespace {

constexpr int kMaxRedirects = 5;
constexpr gsize kMaxLine = 16 * 1024;
constexpr int kMaxFields = 200;
// Inactivity limit of connecting, sending and every read.
constexpr guint kTimeoutSeconds = 15;
// A redirect's or an error's body up to this size is read past, so the connection stays.
constexpr qint64 kMaxSkippedBody = 64 * 1024;

bool isHttps(const QUrl &url)
{
    return url.scheme() == QLatin1String("https");
}

QByteArray originOf(const QUrl &url)
{
    return url.scheme().toLatin1() + "://" + url.host(QUrl::FullyEncoded).toLatin1() + ':'
           + QByteArray::number(url.port(isHttps(url) ? 443 : 80));
}

bool isToken(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        if (c <= ' ' || c >= 127 || c == ':')
            return false;
    }
    return true;
}

bool isFieldValue(const QByteArray &value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return status >= 500 ? "Server Error" : "HTTP Error";
    }
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QByteArray HttpFetch::Head::field(const char *name) const
{
    for (const auto &[key, value] : fields) {
        if (qstricmp(key.constData(), name) == 0)
            return value;
    }
    return {};
}

HttpFetch::HttpFetch() : m_cancel(g_cancellable_new()) {}

HttpFetch::~HttpFetch()
{
    closeConnection();
    g_object_unref(m_cancel);
}

void HttpFetch::cancel()
{
    g_cancellable_cancel(m_cancel);
}

void HttpFetch::resetCancel()
{
    g_cancellable_reset(m_cancel);
}

bool HttpFetch::fail(Failure::Kind kind, QByteArray text, int status)
{
    if (g_cancellable_is_cancelled(m_cancel)) {
        kind = Failure::Kind::cancelled;
        text = "cancelled";
    }
    m_failure = {kind, status, std::move(text)};
    // Whatever the connection was in the middle of, it cannot carry the next request.
    closeConnection();
    return false;
}

void HttpFetch::closeConnection()
{
    if (m_input) {
        g_object_unref(m_input);
        m_input = nullptr;
    }
    if (m_connection) {
        g_object_unref(m_connection);
        m_connection = nullptr;
    }
    m_origin.clear();
    m_reusable = false;
}

bool HttpFetch::connectTo(const QUrl &url)
{
    closeConnection();
    GSocketClient *client = g_socket_client_new();
    g_socket_client_set_timeout(client, kTimeoutSeconds);
    g_socket_client_set_tls(client, isHttps(url));
    const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    GSocketConnectable *address = g_network_address_new(host.constData(), guint16(url.port(isHttps(url) ? 443 : 80)));
    GError *error = nullptr;
    m_connection = g_socket_client_connect(client, address, m_cancel, &error);
    g_object_unref(address);
    g_object_unref(client);
    if (!m_connection) {
        const QByteArray text = error ? QByteArray(error->message) : QByteArray("connection failed");
        g_clear_error(&error);
        return fail(Failure::Kind::connect, text);
    }
    m_input = g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(m_connection)));
    g_data_input_stream_set_newline_type(m_input, G_DATA_STREAM_NEWLINE_TYPE_CR_LF);
    g_filter_input_stream_set_close_base_stream(G_FILTER_INPUT_STREAM(m_input), FALSE);
    m_origin = originOf(url);
    return true;
}

bool HttpFetch::readLine(QByteArray &line)
{
    gsize length = 0;
    GError *error = nullptr;
    char *text = g_data_input_stream_read_line(m_input, &length, m_cancel, &error);
    if (!text) {
        const QByteArray message = error ? QByteArray(error->message) : QByteArray("the connection closed");
        g_clear_error(&error);
        return fail(Failure::Kind::read, message);
    }
    line = QByteArray(text, qsizetype(length));
    g_free(text);
    if (length > kMaxLine)
        return fail(Failure::Kind::response, "a line of the answer is too long");
    return true;
}

bool HttpFetch::readHead(Head &head)
{
    // Interim answers (100 Continue and the like) come before the real one.
    do {
        head = {};
        QByteArray line;
        if (!readLine(line))
            return false;
        if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ')
            return fail(Failure::Kind::response, "not an HTTP answer");
        bool ok = false;
        head.status = line.mid(9, 3).toInt(&ok);
        if (!ok || head.status < 100 || head.status > 599)
            return fail(Failure::Kind::response, "not an HTTP status");
        head.http10 = line.startsWith("HTTP/1.0");
        for (;;) {
            if (!readLine(line))
                return false;
            if (line.isEmpty())
                break;
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || head.fields.size() >= kMaxFields)
                return fail(Failure::Kind::response, "a header field of the answer is malformed");
            head.fields.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    } while (head.status < 200 && head.status != 101);
    if (head.status == 101)
        return fail(Failure::Kind::response, "the server switched protocols");
    return true;
}

void HttpFetch::frameBody(const Head &head)
{
    const QByteArray connection = head.field("Connection").toLower();
    m_reusable = head.http10 ? connection.contains("keep-alive") : !connection.contains("close");
    m_length.reset();
    m_remaining = 0;
    m_chunksDone = false;
    m_complete = false;
    m_inRequest = true;
    bool sized = false;
    const qint64 length = head.field("Content-Length").toLongLong(&sized);
    if (head.field("Transfer-Encoding").toLower().trimmed().endsWith("chunked")) {
        m_body = Body::chunked;
    } else if (head.status == 204 || head.status == 304) {
        m_body = Body::none;
    } else if (sized && length >= 0) {
        m_body = Body::sized;
        m_remaining = length;
        m_length = length;
    } else {
        m_body = Body::untilClose;
        m_reusable = false;
    }
}

bool HttpFetch::send(const QUrl &url, const QByteArray &request, Head &head, bool &reused)
{
    reused = m_connection && m_reusable && m_origin == originOf(url);
    if (!reused && !connectTo(url))
        return false;
    GError *error = nullptr;
    GOutputStream *output = g_io_stream_get_output_stream(G_IO_STREAM(m_connection));
    if (!g_output_stream_write_all(output, request.constData(), gsize(request.size()), nullptr, m_cancel, &error)) {
        const QByteArray message(error ? error->message : "sending failed");
        g_clear_error(&error);
        return fail(Failure::Kind::read, message);
    }
    return readHead(head);
}

bool HttpFetch::exchange(const QUrl &url, const QByteArray &request, Head &head)
{
    bool reused = false;
    if (send(url, request, head, reused))
        return true;
    // A kept connection may have been closed by the server while it was idle: once more on a
    // new one (a GET may be repeated).
    if (!reused || m_failure.kind == Failure::Kind::cancelled || m_failure.kind == Failure::Kind::response)
        return false;
    m_failure = {};
    return send(url, request, head, reused);
}

bool HttpFetch::skipBody()
{
    if (m_body == Body::untilClose || (m_body == Body::sized && m_remaining > kMaxSkippedBody)) {
        closeConnection();
        return true;
    }
    char buffer[4096];
    for (qint64 total = 0; total <= kMaxSkippedBody;) {
        const qint64 count = read(buffer, sizeof buffer);
        if (count <= 0)
            return count == 0;
        total += count;
    }
    closeConnection();
    return true;
}

bool HttpFetch::open(const QUrl &url, const Headers &headers)
{
    finish();
    m_failure = {};
    m_length.reset();
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        if (current.scheme() != QLatin1String("http") && !isHttps(current))
            return fail(Failure::Kind::request, "not an http or https address");
        if (current.host().isEmpty())
            return fail(Failure::Kind::request, "an address without a host");
        QByteArray target = current.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (current.hasQuery())
            target += '?' + current.query(QUrl::FullyEncoded).toLatin1();
        QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: "
                             + current.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
        for (const auto &[name, value] : headers) {
            if (!isToken(name) || !isFieldValue(value))
                return fail(Failure::Kind::request, "a request header holds characters a header cannot carry");
            if (qstricmp(name.constData(), "Host") != 0)
                request += name + ": " + value + "\r\n";
        }
        request += "Accept-Encoding: identity\r\nConnection: keep-alive\r\n\r\n";

        Head head;
        if (!exchange(current, request, head))
            return false;
        frameBody(head);
        if (isRedirect(head.status) && !head.field("Location").isEmpty()) {
            const QUrl next = current.resolved(QUrl::fromEncoded(head.field("Location")));
            if (hop == kMaxRedirects)
                return fail(Failure::Kind::response, "too many redirects");
            if (!next.isValid() || (next.scheme() != QLatin1String("http") && !isHttps(next)) || (isHttps(current) && !isHttps(next)))
                return fail(Failure::Kind::response, "a redirect to an address that is not allowed");
            if (!skipBody())
                return false;
            finish();
            current = next;
            continue;
        }
        if (head.status < 200 || head.status > 299)
            return fail(Failure::Kind::status, reasonOf(head.status), head.status);
        m_url = current;
        return true;
    }
}

bool HttpFetch::nextChunk()
{
    QByteArray line;
    if (!readLine(line))
        return false;
    bool ok = false;
    const qint64 size = line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')).trimmed().toLongLong(&ok, 16);
    if (!ok || size < 0)
        return fail(Failure::Kind::response, "a chunk of the answer has no valid size");
    if (size > 0) {
        m_remaining = size;
        return true;
    }
    // The last chunk, then trailer fields up to an empty line.
    do {
        if (!readLine(line))
            return false;
    } while (!line.isEmpty());
    m_chunksDone = true;
    return true;
}

qint64 HttpFetch::read(char *buffer, qint64 size)
{
    if (m_failure.kind != Failure::Kind::none || !m_input)
        return m_complete ? 0 : -1;
    if (m_body == Body::chunked && m_remaining == 0 && !m_chunksDone && !nextChunk())
        return -1;
    const bool atEnd = m_body == Body::none || (m_body == Body::sized && m_remaining == 0)
                       || (m_body == Body::chunked && m_chunksDone);
    if (atEnd || m_complete) {
        m_complete = true;
        return 0;
    }
    qint64 wanted = m_body == Body::untilClose ? size : std::min(size, m_remaining);
    // A buffered stream asked for more than it holds waits for the rest: hand over what is
    // there first, so a stalled server never holds back bytes that have arrived.
    if (const gsize buffered = g_buffered_input_stream_get_available(G_BUFFERED_INPUT_STREAM(m_input)); buffered > 0)
        wanted = std::min(wanted, qint64(buffered));
    GError *error = nullptr;
    const gssize count = g_input_stream_read(G_INPUT_STREAM(m_input), buffer, gsize(wanted), m_cancel, &error);
    if (count < 0) {
        const QByteArray message(error ? error->message : "reading failed");
        g_clear_error(&error);
        fail(Failure::Kind::read, message);
        return -1;
    }
    if (count == 0) {
        if (m_body == Body::untilClose) {
            m_complete = true;
            return 0;
        }
        fail(Failure::Kind::read, "the connection closed before the end of the answer");
        return -1;
    }
    if (m_body != Body::untilClose)
        m_remaining -= count;
    if (m_body == Body::chunked && m_remaining == 0) {
        QByteArray line;
        if (!readLine(line))
            return -1;
        if (!line.isEmpty()) {
            fail(Failure::Kind::response, "a chunk of the answer is longer than its size");
            return -1;
        }
    }
    return count;
}

void HttpFetch::finish()
{
    if (m_inRequest && (!m_complete || !m_reusable))
        closeConnection();
    m_inRequest = false;
    m_body = Body::none;
    m_remaining = 0;
    m_complete = false;
}
