#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A plain HTTP proxy on loopback: takes requests in absolute form ("GET http://host:port/path"),
// keeps each one's address and head, and forwards it in origin form to 127.0.0.1 at that port
// (whatever the host's name), relaying the answer back. Runs on the test's event loop.
class ForwardingProxy : public QTcpServer
{
public:
    ForwardingProxy()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection()) {
                connect(client, &QTcpSocket::readyRead, client, [this, client] { serve(client); });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QList<QUrl> requested; // every address asked for, in order
    QList<QByteArray> heads; // as the client sent them

private:
    void serve(QTcpSocket *client)
    {
        QByteArray &buffer = m_buffers[client];
        buffer += client->readAll();
        for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            heads.append(head);
            QList<QByteArray> lines = head.split('\n');
            const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
            const QUrl url = QUrl::fromEncoded(start.value(1));
            requested.append(url);
            QByteArray forwarded = start.value(0) + ' ' + url.path(QUrl::FullyEncoded).toLatin1()
                                   + (url.hasQuery() ? '?' + url.query(QUrl::FullyEncoded).toLatin1() : QByteArray()) + " HTTP/1.1\r\n";
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (!lines[i].toLower().startsWith("proxy-"))
                    forwarded += lines[i].trimmed() + "\r\n";
            }
            upstream(client, quint16(url.port(80)))->write(forwarded + "\r\n");
        }
    }

    QTcpSocket *upstream(QTcpSocket *client, quint16 port)
    {
        QTcpSocket *&socket = m_upstreams[client][port];
        if (!socket) {
            socket = new QTcpSocket(client);
            connect(socket, &QTcpSocket::readyRead, client, [client, socket] { client->write(socket->readAll()); });
            socket->connectToHost(QHostAddress::LocalHost, port);
        }
        return socket;
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, QHash<quint16, QTcpSocket *>> m_upstreams;
};
