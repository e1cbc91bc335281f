#pragma once

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "playback/video/stream_headers.h"

// Serves one HLS folder over loopback and answers 403 to any request that lacks the required
// Cookie, Referer or User-Agent, as the real service does. Runs on the test's event loop.
class GuardedHlsServer : public QTcpServer
{
public:
    // A required value may name the server's own origin as "{origin}" (e.g. the player page it
    // expects as Referer); an empty one requires the header's absence. Another loopback address
    // (127.0.0.2) stands for another host, such as a CDN.
    GuardedHlsServer(QString folder, QMap<QByteArray, QByteArray> required, const QHostAddress &address = QHostAddress::LocalHost)
        : m_folder(std::move(folder)), m_required(std::move(required))
    {
        listen(address, 0);
        for (QByteArray &value : m_required)
            value.replace("{origin}", origin().toUtf8());
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString origin() const { return QStringLiteral("http://%1:%2").arg(serverAddress().toString()).arg(serverPort()); }
    QString url(const QString &file) const { return origin() + QLatin1Char('/') + file; }
    int refused = 0;
    int served = 0;
    int connections = 0; // accepted
    // Where the segments are: the playlist names them under this origin instead of its own, or
    // each segment request is redirected (302) there.
    QString segmentsListedAt;
    QString segmentsRedirectedTo;
    // Faults: segments from this index on answer 403 (a session that ends halfway); a playlist
    // without its end tag (a live stream, whose duration is never known).
    int refuseSegmentsFrom = -1;
    bool live = false;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Every complete request in the buffer: a client may send the next one before this read.
        for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n"))
            answer(socket, buffer, end);
    }

    void answer(QTcpSocket *socket, QByteArray &buffer, qsizetype end)
    {
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        const QByteArray path = lines.value(0).split(' ').value(1);
        QMap<QByteArray, QByteArray> headers;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        bool allowed = true;
        for (auto it = m_required.cbegin(); it != m_required.cend(); ++it)
            allowed = allowed && headers.value(it.key().toLower()) == it.value();
        const QString name = QString::fromLatin1(path.mid(1).split('?').value(0));
        if (name.startsWith(QLatin1String("seg")) && refuseSegmentsFrom >= 0 && name.mid(3, 3).toInt() >= refuseSegmentsFrom)
            allowed = false;
        QFile file(QDir(m_folder).filePath(name));
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray fields;
        if (allowed && !segmentsRedirectedTo.isEmpty() && name.startsWith(QLatin1String("seg"))) {
            ++served;
            status = "302 Found";
            fields = "Location: " + (segmentsRedirectedTo + QLatin1Char('/')).toUtf8() + path.mid(1) + "\r\n";
        } else if (!allowed) {
            ++refused;
            status = "403 Forbidden";
            body = "forbidden";
        } else if (path.contains("..") || !file.open(QIODevice::ReadOnly)) {
            status = "404 Not Found";
        } else {
            ++served;
            body = file.readAll();
            if (live && name.endsWith(QLatin1String(".m3u8")))
                body.replace("#EXT-X-ENDLIST", "").replace("#EXT-X-PLAYLIST-TYPE:VOD", "");
            if (!segmentsListedAt.isEmpty() && name.endsWith(QLatin1String(".m3u8")))
                body.replace("\nseg", "\n" + (segmentsListedAt + QStringLiteral("/seg")).toUtf8());
        }
        socket->write("HTTP/1.1 " + status + "\r\n" + fields + "Content-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: keep-alive\r\n\r\n" + body);
    }

    QString m_folder;
    QMap<QByteArray, QByteArray> m_required;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// What the video tests' server requires, and the stream headers that satisfy it (optionally
// without the cookie).
inline const QMap<QByteArray, QByteArray> kGuardedStreamHeaders{
    {"Cookie", "PHPSESSID=abc123; tono=t1"},
    {"Referer", "{origin}/khoa-hoc/KH01/V1111/t"},
    {"User-Agent", "Mozilla/5.0 ZXRMobile/1.0"},
};

inline StreamHeaders guardedStreamHeaders(const GuardedHlsServer &server, bool withCookie = true)
{
    StreamHeaders headers;
    if (withCookie) {
        for (const QNetworkCookie &cookie : QNetworkCookie::parseCookies(kGuardedStreamHeaders.value("Cookie").replace("; ", "\n"))) {
            QNetworkCookie kept = cookie;
            kept.setDomain(QStringLiteral("127.0.0.1"));
            kept.setPath(QStringLiteral("/"));
            headers.cookies.append(kept);
        }
    }
    headers.referer = server.origin() + QStringLiteral("/khoa-hoc/KH01/V1111/t");
    headers.userAgent = QString::fromLatin1(kGuardedStreamHeaders.value("User-Agent"));
    return headers;
}
