// libsoup before Qt: glib names a member "signals".
#include <libsoup/soup.h>

#include "http_answer.h"
#include "http_fetch.h"

namespace {

// A redirect's or an error's body up to this size is read past, so the connection stays.
constexpr gsize kMaxDrainedBody = 64 * 1024;

// Bytes above 127 are refused whether char is signed or not: as negative values they fall under
// the first test, otherwise under the second. A colon would end the name early.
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

// A CR or LF would start a header line of its own, and a NUL would cut the value short where it is
// passed on as a C string. An empty value is fine.
bool isFieldValue(const QByteArray &value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

// Tells failures to reach the server from failures while talking to it. Other I/O codes return
// false, so failWith() keeps looking or uses the kind its caller gave. The error must not be null.
bool isConnectError(const GError *error)
{
    if (error->domain == G_TLS_ERROR || error->domain == G_RESOLVER_ERROR)
        return true;
    if (error->domain != G_IO_ERROR)
        return false;
    switch (error->code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_HOST_NOT_FOUND:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_PROXY_AUTH_FAILED:
    case G_IO_ERROR_PROXY_NEED_AUTH:
    case G_IO_ERROR_PROXY_NOT_ALLOWED:
        return true;
    default:
        return false;
    }
}

} // namespace

// Makes the fetch's own main context the thread's default for one scope, so that the I/O started
// inside does not attach to a context some other loop runs. Scopes nest, for instance when open()
// fails and finish() closes a body, and each must end on the thread that began it. Copying is
// deleted because a copy would pop twice.
class HttpFetch::ContextScope
{
public:
    explicit ContextScope(GMainContext *context) : m_context(context) { g_main_context_push_thread_default(m_context); }
    ~ContextScope() { g_main_context_pop_thread_default(m_context); }
    ContextScope(const ContextScope &) = delete;
    ContextScope &operator=(const ContextScope &) = delete;

private:
    GMainContext *m_context;
};

HttpFetch::HttpFetch(SoupSession *session) : HttpFetch(session, Limits()) {}

HttpFetch::HttpFetch(SoupSession *session, Limits limits)
    : m_session(SOUP_SESSION(g_object_ref(session))), m_limits(limits), m_context(g_main_context_new()),
      m_closeAtOnce(g_cancellable_new())
{
    // Cancelled from the start and never reset: close() passes it to drop a connection without
    // waiting for the network.
    g_cancellable_cancel(m_closeAtOnce);
}

HttpFetch::~HttpFetch()
{
    // Comes first because closing an open body still needs the cancellables and the context
    // released below.
    finish();
    if (m_request)
        g_object_unref(m_request);
    g_object_unref(m_closeAtOnce);
    g_main_context_unref(m_context);
    g_object_unref(m_session);
}

// May run on another thread while open() or read() blocks. The lock keeps open() from swapping
// m_request in between, and the flag stays set, so a later open() fails too until resetCancel().
void HttpFetch::cancel()
{
    std::lock_guard lock(m_cancelLock);
    m_cancelled = true;
    if (m_request)
        g_cancellable_cancel(m_request);
}

// Affects the next open() only, which makes a new cancellable; the current one stays cancelled.
void HttpFetch::resetCancel()
{
    std::lock_guard lock(m_cancelLock);
    m_cancelled = false;
}

// A cancel overrides whatever failure it caused or coincided with: a 404 that arrives after
// cancel() is reported as cancelled with status 0. The result is always false, so callers can
// return it directly.
bool HttpFetch::fail(Failure::Kind kind, QByteArray text, int status)
{
    {
        std::lock_guard lock(m_cancelLock);
        if (m_cancelled) {
            kind = Failure::Kind::cancelled;
            text = "cancelled";
            status = 0;
        }
    }
    m_failure = {kind, status, std::move(text)};
    // Whatever the connection was in the middle of, it cannot carry the next request.
    finish();
    return false;
}

// Takes ownership of the error, which may be null; then the caller's kind stands.
bool HttpFetch::failWith(GError *error, Failure::Kind otherwise)
{
    Failure::Kind kind = otherwise;
    QByteArray text = error ? QByteArray(error->message) : QByteArray("the request failed");
    if (!error) {
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        // Three things cancel m_request: the deadline, the interim answer limit and cancel(). GLib
        // reports the same error for each, so the cause is read from the state they leave behind.
        if (m_deadline.passed()) {
            kind = Failure::Kind::timeout;
            text = "the answer took longer than a request may take";
        } else if (m_interim > m_limits.interimAnswers) {
            kind = Failure::Kind::response;
            text = "too many interim answers";
        } else {
            kind = Failure::Kind::cancelled;
        }
    } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        kind = Failure::Kind::timeout;
    } else if (isConnectError(error)) {
        kind = Failure::Kind::connect;
    } else if (error->domain == SOUP_SESSION_ERROR) {
        kind = Failure::Kind::response;
    }
    g_clear_error(&error);
    return fail(kind, std::move(text));
}

// Takes over the caller's reference to the body. Errors while closing are ignored, since the
// outcome is already decided.
void HttpFetch::close(GInputStream *body, bool atEnd)
{
    ContextScope scope(m_context);
    // libsoup returns the connection to its pool only when the body was read to its end; a close
    // before that drops it (a cancelled close reads nothing more).
    g_input_stream_close(body, atEnd ? m_request : m_closeAtOnce, nullptr);
    g_object_unref(body);
}

// Read errors are not reported, because the caller already has its verdict. The limit is tested
// before each read, so the total can pass 64 KiB by up to one buffer of 4096 bytes before the
// connection is given up.
void HttpFetch::drain(GInputStream *body)
{
    ContextScope scope(m_context);
    char buffer[4096];
    for (gsize total = 0; total <= kMaxDrainedBody;) {
        const gssize count = g_input_stream_read(body, buffer, sizeof buffer, m_request, nullptr);
        if (count == 0) {
            close(body, true);
            return;
        }
        if (count < 0)
            break;
        total += gsize(count);
    }
    close(body, false);
}

bool HttpFetch::endBody()
{
    ContextScope scope(m_context);
    // The zero-length read that tells libsoup the body is done (no I/O for a sized body).
    char byte = 0;
    GError *error = nullptr;
    const gssize count = g_input_stream_read(m_body, &byte, 1, m_request, &error);
    if (count != 0)
        return count > 0 ? fail(Failure::Kind::response, "an answer longer than its length") : failWith(error, Failure::Kind::read);
    // Taken out of the member before closing, so a later finish() does not close it a second time.
    GInputStream *body = std::exchange(m_body, nullptr);
    close(body, true);
    g_clear_object(&m_message);
    m_complete = true;
    return true;
}

// Sends a GET and follows redirects itself until a body is ready for read(), or fails. Blocks the
// calling thread. A body left from the previous request is closed first.
bool HttpFetch::open(const QUrl &url, const HeadersFor &headersFor)
{
    finish();
    m_failure = {};
    m_length.reset();
    m_received = 0;
    m_url.clear();
    m_interim = 0;
    {
        std::lock_guard lock(m_cancelLock);
        if (m_request)
            g_object_unref(m_request);
        m_request = g_cancellable_new();
        // Carries over a cancel() that came before this request had a cancellable.
        if (m_cancelled)
            g_cancellable_cancel(m_request);
    }
    if (g_cancellable_is_cancelled(m_request))
        return fail(Failure::Kind::cancelled, "cancelled");
    // Armed once, before the first hop, so a single time limit covers all redirects and the
    // reading of the body until finish().
    m_deadline.arm(m_limits.deadline, m_request);
    ContextScope scope(m_context);
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        if (current.scheme() != QLatin1String("http") && current.scheme() != QLatin1String("https"))
            return fail(Failure::Kind::request, "not an http or https address");
        if (current.host().isEmpty())
            return fail(Failure::Kind::request, "an address without a host");
        // Asked again for each hop, so the headers can depend on the address that will receive
        // them.
        const Headers headers = headersFor ? headersFor(current) : Headers{};
        for (const auto &[name, value] : headers) {
            if (!isToken(name) || !isFieldValue(value))
                return fail(Failure::Kind::request, "a request header holds characters a header cannot carry");
        }
        const QByteArray address = current.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded();
        GUri *uri = g_uri_parse(address.constData(), GUriFlags(SOUP_HTTP_URI_FLAGS), nullptr);
        if (!uri)
            return fail(Failure::Kind::request, "an address that cannot be requested");
        SoupMessage *message = soup_message_new_from_uri(SOUP_METHOD_GET, uri);
        g_uri_unref(uri);
        // Keeps libsoup from following redirects on its own, which would bypass judge() and the
        // headers chosen per hop.
        soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
        SoupMessageHeaders *out = soup_message_get_request_headers(message);
        for (const auto &[name, value] : headers) {
            if (qstricmp(name.constData(), "Host") != 0)
                soup_message_headers_append(out, name.constData(), value.constData());
        }
        // Replaces any value the caller supplied, because judge() refuses every content coding but
        // identity.
        soup_message_headers_replace(out, "Accept-Encoding", "identity");
        g_signal_connect(message, "got-informational", G_CALLBACK(+[](SoupMessage *, gpointer data) {
                             auto *self = static_cast<HttpFetch *>(data);
                             // The count runs across all hops. With a limit of 8, the ninth
                             // interim answer cancels the request, and failWith() recognises the
                             // cause by the count.
                             if (++self->m_interim > self->m_limits.interimAnswers)
                                 g_cancellable_cancel(self->m_request);
                         }),
                         this);
        GError *error = nullptr;
        GInputStream *body = soup_session_send(m_session, message, m_request, &error);
        if (!body) {
            g_object_unref(message);
            return failWith(error, Failure::Kind::read);
        }
        const HttpAnswer answer = HttpAnswer::fromSoup(int(soup_message_get_status(message)), soup_message_get_response_headers(message));
        const HttpAnswer::Verdict verdict = answer.judge(current);
        switch (verdict.kind) {
        case HttpAnswer::Verdict::Kind::body:
            m_message = message;
            m_body = body;
            m_length = verdict.length;
            m_url = current;
            // Without a length the comparison is true and the body stays open for read(). Only a
            // known length of 0 ends it here, since no read would bring a byte.
            return m_length != 0 || endBody();
        case HttpAnswer::Verdict::Kind::redirect:
            drain(body);
            g_object_unref(message);
            // With a limit of 5, hops 0 to 4 may redirect and a redirect at hop 5 fails, so at
            // most six requests are sent.
            if (hop >= m_limits.redirects)
                return fail(Failure::Kind::response, "too many redirects");
            current = verdict.next;
            continue;
        case HttpAnswer::Verdict::Kind::status:
            drain(body);
            g_object_unref(message);
            return fail(Failure::Kind::status, verdict.text, answer.status);
        case HttpAnswer::Verdict::Kind::refused:
            // Not drained: with doubtful framing there is no telling where this body ends, so the
            // connection is dropped.
            close(body, false);
            g_object_unref(message);
            return fail(Failure::Kind::response, verdict.text);
        }
    }
}

// Returns the bytes read, 0 once the body has ended, also on repeated calls, and -1 after a
// failure or when nothing is open.
qint64 HttpFetch::read(char *buffer, qint64 size)
{
    if (m_complete)
        return 0;
    if (!m_body)
        return -1;
    ContextScope scope(m_context);
    GError *error = nullptr;
    const gssize count = g_input_stream_read(m_body, buffer, gsize(size), m_request, &error);
    if (count < 0) {
        failWith(error, Failure::Kind::read);
        return -1;
    }
    if (count == 0) {
        // A connection that closes after a body it should have framed ends it short.
        if (m_length && m_received < *m_length) {
            fail(Failure::Kind::read, "the connection closed before the end of the answer");
            return -1;
        }
        // Without a length, the end of the stream is the end of the body.
        return endBody() ? 0 : -1;
    }
    m_received += count;
    // Ends the body together with its last bytes: with a length of 1000 and 600 received, a read
    // of 400 already hands the connection back, even if the caller never reads again.
    if (m_length && m_received >= *m_length && !endBody())
        return -1;
    return count;
}

// Can be called at any time and repeatedly. A body not read to its end costs the connection. The
// failure, length and address stay readable until the next open().
void HttpFetch::finish()
{
    if (m_body)
        close(std::exchange(m_body, nullptr), false);
    g_clear_object(&m_message);
    m_deadline.disarm();
    m_complete = false;
}
