#pragma once

#include <QTcpServer>

#include <memory>

class QNetworkAccessManager;
struct RelayStreams;

// The relay's listening end, on the relay's thread: one RelayExchange per connection from libmpv.
class MediaRelayServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit MediaRelayServer(std::shared_ptr<RelayStreams> streams);
    ~MediaRelayServer() override;

    // Listens on 127.0.0.1 and a free port; 0 when it cannot. Call on the relay's thread.
    quint16 start();

private:
    void accept();

    std::shared_ptr<RelayStreams> m_streams;
    QNetworkAccessManager *m_network = nullptr;
    int m_open = 0;
};
