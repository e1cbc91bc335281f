/*
 * Starts the relay's server on a thread of its own at the first route() and hands out loopback
 * addresses for streams. The server shares m_streams with this class: route() puts a new id and
 * its headers there, and the server looks them up by that id.
 */
#include "media_relay.h"

#include "playback/video/relay/media_relay_server.h"
#include "playback/video/relay/relay_request.h"
#include "playback/video/relay/relay_streams.h"
#include "playback/video/video_controller_error.h"

#include <QRandomGenerator>

MediaRelay::MediaRelay() : m_streams(std::make_shared<RelayStreams>())
{
    m_thread.setObjectName(QStringLiteral("media relay"));
}

MediaRelay::~MediaRelay()
{
    if (!m_server)
        return;
    // The server is deleted on its own thread while that thread's event loop still runs; after
    // quit() nothing would take the blocking call.
    QMetaObject::invokeMethod(m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void MediaRelay::start()
{
    m_server = new MediaRelayServer(m_streams);
    m_server->moveToThread(&m_thread);
    m_thread.start();
    // Blocking, so m_port is written before route() reads it.
    QMetaObject::invokeMethod(m_server, [this] { m_port = m_server->start(); }, Qt::BlockingQueuedConnection);
}

QUrl MediaRelay::route(const QUrl &upstream, const StreamHeaders &headers)
{
    if (!m_server)
        start();
    if (m_port == 0)
        throw VideoStateError(QStringLiteral("The media relay could not listen on loopback."));
    // A fresh prefix per stream: the last stream's addresses stop working, and nobody else on
    // this machine can guess one.
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray id = QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
    m_streams->set(id, headers);
    return QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(m_port) + relayPath(id, upstream));
}

void MediaRelay::forget()
{
    // headersOf() refuses an empty id, so no address matches until the next route().
    m_streams->set({}, {});
}
