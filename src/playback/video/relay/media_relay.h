#pragma once

#include "playback/video/stream_headers.h"

#include <QThread>
#include <QUrl>

#include <memory>

class MediaRelayServer;
struct RelayStreams;

// libmpv sends one header list with every request of a file, to whatever host a playlist names or
// a redirect reaches. So libmpv fetches the stream through this relay on loopback instead: each
// request it makes is sent on by the relay with the cookies and the Referer that request's own
// address is due (StreamHeaders::forRequest), through the system's proxy, redirects followed hop
// by hop; every address a playlist names is rewritten to the relay's. The relay runs on a thread
// of its own, so libmpv never waits for the UI thread; it answers only on 127.0.0.1 and only
// under the unguessable prefix of the current stream.
class MediaRelay
{
public:
    MediaRelay();
    ~MediaRelay();

    // The relay address libmpv opens for `upstream`; its requests carry `headers`. Replaces the
    // stream given before: its addresses stop working. Throws VideoStateError when the relay
    // cannot listen.
    QUrl route(const QUrl &upstream, const StreamHeaders &headers);
    // Stops serving the current stream.
    void forget();

private:
    void start();

    QThread m_thread;
    MediaRelayServer *m_server = nullptr; // lives on m_thread
    std::shared_ptr<RelayStreams> m_streams;
    quint16 m_port = 0;
};
