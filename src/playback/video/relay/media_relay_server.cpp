#include "media_relay_server.h"

#include "backend/system_proxy.h"
#include "playback/video/relay/relay_exchange.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QTcpSocket>

namespace {

// libmpv opens one or two connections at a time; more than this is not libmpv.
constexpr int kMaxConnections = 16;

} // namespace

MediaRelayServer::MediaRelayServer(std::shared_ptr<RelayStreams> streams) : m_streams(std::move(streams)) {}

MediaRelayServer::~MediaRelayServer() = default;

quint16 MediaRelayServer::start()
{
    // Made here, on the relay's thread, which it then belongs to. It takes the system's proxy
    // settings like the app's other channels.
    useSystemProxies();
    m_network = new QNetworkAccessManager(this);
    m_network->setCookieJar(nullptr);
    connect(this, &QTcpServer::newConnection, this, &MediaRelayServer::accept);
    if (!listen(QHostAddress::LocalHost, 0))
        return 0;
    return serverPort();
}

void MediaRelayServer::accept()
{
    while (QTcpSocket *socket = nextPendingConnection()) {
        if (m_open >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto *exchange = new RelayExchange(socket, m_streams, m_network, this);
        connect(exchange, &QObject::destroyed, this, [this] { --m_open; });
    }
}
