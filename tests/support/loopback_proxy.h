/*
 * Accepts client connections, reads one request head from each, notes it in `seen` and replays it
 * to the target over a second socket. serve() gathers bytes until the blank line that ends the
 * head, then forward() rewrites the head and wires the two sockets together. The answer is passed
 * on as raw bytes, and its end is marked by the target closing the connection, which closes the
 * client's too. Everything runs through signals, so the test must keep its event loop turning.
 */
#pragma once

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A forward HTTP proxy on loopback for tests, on the test's event loop: takes absolute-form
// requests ("GET http://host:port/path HTTP/1.1"), records them, and relays each to the host, whose
// name it resolves through its own table (names that only the proxy knows prove that a request
// went through it). One request per connection.
class LoopbackProxy : public QTcpServer
{
public:
    struct Seen {
        QUrl url;
        QMap<QByteArray, QByteArray> headers; // lower-cased names
    };

    explicit LoopbackProxy(QMap<QString, QString> names = {}) : m_names(std::move(names))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection())
                serve(client);
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    QList<Seen> seen;

private:
    void serve(QTcpSocket *client)
    {
        // Shared by the two handlers below and freed on disconnect, as the head may arrive in
        // several reads.
        auto *buffer = new QByteArray;
        connect(client, &QTcpSocket::disconnected, client, [client, buffer] {
            delete buffer;
            client->deleteLater();
        });
        connect(client, &QTcpSocket::readyRead, client, [this, client, buffer] {
            *buffer += client->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            // A head without its blank line waits for more bytes. Once forwarded, later bytes on
            // this connection are ignored, so a request body is not relayed.
            if (end < 0 || client->property("forwarded").toBool())
                return;
            client->setProperty("forwarded", true);
            forward(client, buffer->left(end));
        });
    }

    void forward(QTcpSocket *client, const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        const QUrl url = QUrl::fromEncoded(request.value(1));
        Seen entry{url, {}};
        QByteArray out = request.value(0) + ' ' + url.path(QUrl::FullyEncoded).toUtf8()
            + (url.hasQuery() ? '?' + url.query(QUrl::FullyEncoded).toUtf8() : QByteArray()) + " HTTP/1.1\r\n";
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            // A repeated header keeps its last value here, while every copy is still sent on.
            entry.headers.insert(name, line.mid(colon + 1).trimmed());
            // These headers concern only the client's own connection, so they are recorded but
            // replaced by the "Connection: close" below.
            if (name != "connection" && name != "proxy-connection" && name != "keep-alive")
                out += line + "\r\n";
        }
        out += "Connection: close\r\n\r\n";
        seen.append(entry);
        auto *upstream = new QTcpSocket(client);
        // Becomes null when the client is deleted, so late upstream signals do not touch it.
        QPointer<QTcpSocket> to(client);
        connect(upstream, &QTcpSocket::connected, upstream, [upstream, out] { upstream->write(out); });
        connect(upstream, &QTcpSocket::readyRead, upstream, [upstream, to] {
            if (to)
                to->write(upstream->readAll());
        });
        connect(upstream, &QTcpSocket::disconnected, upstream, [to] {
            if (to)
                to->disconnectFromHost();
        });
        connect(upstream, &QTcpSocket::errorOccurred, upstream, [upstream, to](QAbstractSocket::SocketError error) {
            // A remote close is the normal end of an answer and is left to the disconnected
            // handler; other errors, such as a refused connection, become a 502.
            if (error != QAbstractSocket::RemoteHostClosedError && to) {
                to->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                to->disconnectFromHost();
            }
            Q_UNUSED(upstream);
        });
        // A name missing from the table is used as it is, and an address without a port goes to
        // 80.
        upstream->connectToHost(m_names.value(url.host(), url.host()), quint16(url.port(80)));
    }

    QMap<QString, QString> m_names;
};
