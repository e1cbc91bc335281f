#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <optional>
#include <utility>

typedef struct _GCancellable GCancellable;
typedef struct _GDataInputStream GDataInputStream;
typedef struct _GSocketConnection GSocketConnection;

// HTTP/1.1 GET requests, one at a time, over a connection kept open between them (the HLS
// demuxer fetches every segment through the same source). Calls block; cancel() from any other
// thread makes the running call, and every later one until resetCancel(), return at once.
// Sends exactly the headers given (plus Host and the connection's own), follows up to five
// redirects, never from https to http, and reports a body cut short as a failure.
class HttpFetch
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Failure
    {
        enum class Kind { none, cancelled, request, connect, status, response, read };
        Kind kind = Kind::none;
        int status = 0; // the HTTP status of a status failure
        QByteArray text; // English, for the developer log; never the address
    };

    HttpFetch();
    ~HttpFetch();
    HttpFetch(const HttpFetch &) = delete;
    HttpFetch &operator=(const HttpFetch &) = delete;

    // Sends the request and reads the answer up to its body. False with failure() set when no
    // answer of status 2xx came.
    bool open(const QUrl &url, const Headers &headers);
    // Up to size bytes of the body: the count read, 0 at its end, -1 with failure() set.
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
    enum class Body { none, sized, chunked, untilClose };

    struct Head
    {
        int status = 0;
        bool http10 = false;
        Headers fields;
        QByteArray field(const char *name) const;
    };

    bool exchange(const QUrl &url, const QByteArray &request, Head &head);
    bool send(const QUrl &url, const QByteArray &request, Head &head, bool &reused);
    bool readHead(Head &head);
    void frameBody(const Head &head);
    bool readLine(QByteArray &line);
    bool connectTo(const QUrl &url);
    bool skipBody();
    bool nextChunk();
    bool fail(Failure::Kind kind, QByteArray text, int status = 0);
    void closeConnection();

    GCancellable *m_cancel;
    GSocketConnection *m_connection = nullptr;
    GDataInputStream *m_input = nullptr;
    QByteArray m_origin; // scheme://host:port of the open connection
    QUrl m_url;
    Body m_body = Body::none;
    qint64 m_remaining = 0; // of the sized body, or of the current chunk
    std::optional<qint64> m_length;
    bool m_reusable = false;
    bool m_chunksDone = false;
    bool m_complete = false; // the body was read to its end
    bool m_inRequest = false; // an answer's head was read and finish() has not come yet
    Failure m_failure;
};
