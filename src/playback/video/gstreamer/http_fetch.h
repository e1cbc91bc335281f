#pragma once

#include "request_deadline.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

typedef struct _GCancellable GCancellable;
typedef struct _GInputStream GInputStream;
typedef struct _GMainContext GMainContext;
typedef struct _SoupMessage SoupMessage;
typedef struct _SoupSession SoupSession;

// HTTP GET requests, one at a time, through a libsoup session (http_session.h) whose connection
// pool keeps the connection for the next request once a body was read to its end. Calls block;
// cancel() from any other thread makes the running call, and every later one until
// resetCancel(), return at once. Follows up to five redirects itself, never from https to http,
// asking for each address the headers that one is due; refuses answers of ambiguous framing
// (HttpAnswer); reports a body cut short as a failure; gives a request, its redirects and its body
// an overall deadline beside the session's inactivity limit.
class HttpFetch
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    // The header lines a request to this address carries (cookies, Referer, User-Agent).
    using HeadersFor = std::function<Headers(const QUrl &)>;

    struct Failure
    {
        enum class Kind { none, cancelled, request, connect, status, response, read, timeout };
        Kind kind = Kind::none;
        int status = 0; // the HTTP status of a status failure
        QByteArray text; // English, for the developer log; never the address
    };

    struct Limits
    {
        std::chrono::milliseconds deadline{60000};
        int redirects = 5;
        // Interim (1xx) answers before the real one; libsoup itself reads any number.
        int interimAnswers = 8;
    };

    // Shares `session` (a reference is kept).
    explicit HttpFetch(SoupSession *session);
    HttpFetch(SoupSession *session, Limits limits);
    ~HttpFetch();
    HttpFetch(const HttpFetch &) = delete;
    HttpFetch &operator=(const HttpFetch &) = delete;

    SoupSession *session() const { return m_session; }

    // Sends the request and reads the answer up to its body. False with failure() set when no
    // answer of status 2xx came.
    bool open(const QUrl &url, const HeadersFor &headersFor);
    // Up to size bytes of the body: the count read, 0 at its end, -1 with failure() set. The read
    // that completes a body of known length also ends the request, so the connection is free for
    // the next one even if nobody asks for the end.
    qint64 read(char *buffer, qint64 size);
    // Ends the current request; the connection stays for the next one only when the body was
    // read to its end.
    void finish();

    // The address that answered, after redirects.
    QUrl finalUrl() const { return m_url; }
    // The body's length when the answer gave it.
    std::optional<qint64> length() const { return m_length; }
    const Failure &failure() const { return m_failure; }

    void cancel();
    void resetCancel();

private:
    class ContextScope;

    bool fail(Failure::Kind kind, QByteArray text, int status = 0);
    bool failWith(struct _GError *error, Failure::Kind otherwise);
    // Reads a small body to its end, so the connection stays; drops the connection otherwise.
    void drain(GInputStream *body);
    // Closes the body: at its end the connection goes back to the pool, before it is dropped.
    void close(GInputStream *body, bool atEnd);
    bool endBody();

    SoupSession *m_session;
    Limits m_limits;
    // Every libsoup call of this client runs with this context as the thread's default, whichever
    // thread makes it: libsoup ties a request to the context it was sent in.
    GMainContext *m_context;
    GCancellable *m_closeAtOnce; // cancelled for good: a close that drops the connection
    std::mutex m_cancelLock;
    GCancellable *m_request = nullptr; // of the current request, under m_cancelLock
    bool m_cancelled = false; // under m_cancelLock
    RequestDeadline m_deadline;
    int m_interim = 0;
    SoupMessage *m_message = nullptr;
    GInputStream *m_body = nullptr;
    QUrl m_url;
    std::optional<qint64> m_length;
    qint64 m_received = 0;
    bool m_complete = false; // the body was read to its end
    Failure m_failure;
};
