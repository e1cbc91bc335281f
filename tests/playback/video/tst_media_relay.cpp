// The loopback relay libmpv fetches streams through: its playlist rewriting, its addresses, and
// what it does with redirects, strangers and hosts that do not answer.
#include "playback/video/relay/hls_playlist_rewrite.h"
#include "playback/video/relay/media_relay.h"
#include "playback/video/relay/relay_request.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Answers every request with the next scripted answer ("{port}" stands for its own port) and
// keeps the request heads.
class ScriptedHost : public QTcpServer
{
public:
    // Port 0 lets the system pick a free port, which serverPort() then reports. Each connection
    // gets one answer and is closed, so the size of heads is the number of requests that arrived.
    explicit ScriptedHost(QList<QByteArray> answers) : m_answers(std::move(answers))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A head may arrive in several pieces, so the bytes are gathered per socket
                    // until the blank line that ends it.
                    QByteArray &buffer = m_buffers[socket];
                    buffer += socket->readAll();
                    const qsizetype end = buffer.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    heads.append(buffer.left(end));
                    buffer.remove(0, end + 4);
                    // Once the script has run out, further requests get a 404, so a test that must
                    // tell this from the relay's own 404 has to look at heads as well.
                    QByteArray answer = m_answers.isEmpty() ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n") : m_answers.takeFirst();
                    socket->write(answer.replace("{port}", QByteArray::number(serverPort())));
                    // Closes only after the pending answer has been written.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    QList<QByteArray> heads;

private:
    QList<QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// A status of 0 means that no HTTP answer came.
struct Fetched {
    int status = 0;
    QByteArray body;
};

// Redirects are not followed here, so one that the relay passed on would show up as a 302 rather
// than be hidden by this client. The wait runs the event loop, which also lets the scripted host
// in this thread answer; after 20 s the function returns whatever there is.
Fetched fetch(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(20000);
    Fetched out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    delete reply;
    return out;
}

// Each entry in fields must bring its own CRLF, because the blank line that ends the head follows
// directly. The body "segment" with no fields gives "Content-Length: 7", an empty line and the
// body.
QByteArray answer(const QByteArray &status, const QByteArray &body, const QByteArray &fields = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + fields + "\r\n" + body;
}

} // namespace

// Tests the relay from its parts to the whole: the playlist rewriter, the address and request
// parsers as plain functions, then a MediaRelay between fetch() and scripted hosts on loopback.
class TestMediaRelay : public QObject
{
    Q_OBJECT

private slots:
    void rewritesEveryAddress_data()
    {
        QTest::addColumn<QByteArray>("playlist");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("relative segment") << QByteArray("#EXTM3U\n#EXTINF:4,\nseg000.ts\n") << QByteArray("#EXTM3U\n#EXTINF:4,\n<https://a.example/s/t/seg000.ts>\n");
        QTest::newRow("absolute path") << QByteArray("/x/seg.ts\n") << QByteArray("<https://a.example/x/seg.ts>\n");
        QTest::newRow("other host") << QByteArray("http://cdn.example/seg.ts?sig=1\n") << QByteArray("<http://cdn.example/seg.ts?sig=1>\n");
        // Line endings stay as they were, and the blank line must not be taken for an address: an
        // empty reference would resolve to the playlist itself.
        QTest::newRow("crlf and blank lines") << QByteArray("#EXTM3U\r\n\r\nseg.ts\r\n") << QByteArray("#EXTM3U\r\n\r\n<https://a.example/s/t/seg.ts>\r\n");
        QTest::newRow("key and map") << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"k.bin\",IV=0x1\n#EXT-X-MAP:URI=\"/init.mp4\"\n")
                                     << QByteArray("#EXT-X-KEY:METHOD=AES-128,URI=\"<https://a.example/s/t/k.bin>\",IV=0x1\n#EXT-X-MAP:URI=\"<https://a.example/init.mp4>\"\n");
        // The attribute name has to match as a whole; XURI ends in URI but keeps its value.
        QTest::newRow("longer attribute name kept") << QByteArray("#EXT-X-X:XURI=\"k\",URI=\"v\"\n") << QByteArray("#EXT-X-X:XURI=\"k\",URI=\"<https://a.example/s/t/v>\"\n");
        // With no closing quote the end of the address is unknown, so the line passes through
        // unchanged.
        QTest::newRow("unterminated attribute") << QByteArray("#EXT-X-KEY:URI=\"k") << QByteArray("#EXT-X-KEY:URI=\"k");
        // The rewriter does not select by scheme; parseRelayPath refuses file addresses, as
        // strangePathsAreRefused checks.
        QTest::newRow("file scheme") << QByteArray("file:///etc/passwd\n") << QByteArray("<file:///etc/passwd>\n");
        QTest::newRow("no final newline") << QByteArray("a.ts") << QByteArray("<https://a.example/s/t/a.ts>");
    }

    void rewritesEveryAddress()
    {
        QFETCH(QByteArray, playlist);
        QFETCH(QByteArray, rewritten);
        const QUrl base(QStringLiteral("https://a.example/s/t/index.m3u8"));
        // The callback stands in for the relay's address maker. Its angle brackets show exactly
        // which bytes were replaced and which absolute address the rewriter handed over.
        QCOMPARE(rewriteHlsPlaylist(playlist, base, [](const QUrl &url) { return '<' + url.toEncoded() + '>'; }), rewritten);
    }

    void relayPathsRoundTrip_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("https with query") << "https://zxrstudy.example/khoa-hoc/stream/abc/v.m3u8?x=1&y=%2F";
        QTest::newRow("port") << "http://127.0.0.1:18480/a/b.ts";
        // The escapes have to survive: a decoded %3F would turn the rest of the path into a query.
        QTest::newRow("encoded path") << "http://h.example/a%20b/c%3F.ts";
        QTest::newRow("ipv6") << "http://[::1]:8080/a.ts";
    }

    void relayPathsRoundTrip()
    {
        QFETCH(QString, url);
        // The path holds the stream id, the scheme, the host with its port and then the upstream
        // path.
        const std::optional<RelayRoute> route = parseRelayPath(relayPath("id1", QUrl(url)));
        QVERIFY(route);
        QCOMPARE(route->streamId, "id1");
        QCOMPARE(route->upstream, QUrl(url));
    }

    void strangePathsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("no stream") << QByteArray("/");
        QTest::newRow("file scheme") << QByteArray("/id/file/localhost/etc/passwd");
        // %40 is an escaped @, which would make "u" a user name in front of the host.
        QTest::newRow("user info") << QByteArray("/id/http/u%40h.example/a");
        QTest::newRow("no host") << QByteArray("/id/http//a");
        // A host with no path after it is not enough.
        QTest::newRow("short") << QByteArray("/id/http/h.example");
    }

    void strangePathsAreRefused()
    {
        QFETCH(QByteArray, target);
        QVERIFY(!parseRelayPath(target));
    }

    void requestHeads_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("range");
        QTest::newRow("libmpv's") << QByteArray("GET /a/http/h/x HTTP/1.1\r\nUser-Agent: libmpv\r\nRange: bytes=0-\r\nHost: 127.0.0.1") << true << QByteArray("bytes=0-");
        QTest::newRow("no range") << QByteArray("GET /a HTTP/1.0") << true << QByteArray();
        // The absolute form is what clients send to a forward proxy; the relay takes a path only.
        QTest::newRow("absolute form") << QByteArray("GET http://h/a HTTP/1.1") << false << QByteArray();
        QTest::newRow("not http") << QByteArray("GET /a SPDY/3") << false << QByteArray();
        QTest::newRow("header without colon") << QByteArray("GET /a HTTP/1.1\r\nbroken") << false << QByteArray();
        // The filler alone is as long as the limit, so the whole head exceeds it whatever its
        // value.
        QTest::newRow("too long") << QByteArray("GET /" + QByteArray(kRelayRequestHeadLimit, 'a') + " HTTP/1.1") << false << QByteArray();
    }

    void requestHeads()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, valid);
        QFETCH(QByteArray, range);
        const std::optional<RelayRequest> request = parseRelayRequest(head);
        QCOMPARE(bool(request), valid);
        if (request)
            QCOMPARE(request->range, range);
    }

    // Each hop gets the cookies of its own host; a hop to plain http from https, a sixth hop, a
    // host that does not answer and an address of a replaced stream are refused.
    void redirectsAndRefusals()
    {
        // The relay has to follow the 302 from /a to /b itself for the client to see the 200.
        ScriptedHost host({answer("302 Found", {}, "Location: /b\r\n"), answer("200 OK", "segment", "Content-Type: video/mp2t\r\n")});
        QNetworkCookie cookie("sid", "1");
        cookie.setDomain(QStringLiteral("127.0.0.1"));
        MediaRelay relay;
        const QUrl first = relay.route(QUrl(host.url(QStringLiteral("/a"))), MediaHeaders{{cookie}, host.url(QStringLiteral("/page")), "UA"});
        QCOMPARE(first.host(), QStringLiteral("127.0.0.1"));
        const Fetched segment = fetch(first);
        QCOMPARE(segment.status, 200);
        QCOMPARE(segment.body, "segment");
        QCOMPARE(host.heads.size(), 2);
        for (const QByteArray &head : host.heads) {
            QVERIFY(head.contains("\r\nCookie: sid=1"));
            QVERIFY(head.contains("\r\nReferer: " + host.url(QStringLiteral("/page")).toUtf8()));
        }

        // A new stream: the old addresses no longer lead anywhere.
        const QUrl second = relay.route(QUrl(host.url(QStringLiteral("/c"))), {});
        // The scripted host has no answers left and would send a 404 too, so the unchanged count
        // of heads is what shows that the relay refused without asking it.
        QCOMPARE(fetch(first).status, 404);
        QCOMPARE(host.heads.size(), 2);

        // Eight answers are more than the relay asks for, so its own limit ends the loop and not
        // the end of the script.
        ScriptedHost loop(QList<QByteArray>(8, answer("302 Found", {}, "Location: /again\r\n")));
        QCOMPARE(fetch(relay.route(QUrl(loop.url(QStringLiteral("/a"))), {})).status, 502);
        // The first request and five followed redirects make six; the sixth redirect is not
        // followed.
        QCOMPARE(loop.heads.size(), 6);

        // Listening and closing again yields a port on which nothing answers, so the connection
        // fails at once.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        QCOMPARE(fetch(relay.route(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), {})).status, 502);
        Q_UNUSED(second);
    }

    void playlistsComeBackThroughTheRelay()
    {
        ScriptedHost host({answer("200 OK", "#EXTM3U\n#EXTINF:4,\nseg0.ts\nhttp://127.0.0.2:1/seg1.ts\n", "Content-Type: application/vnd.apple.mpegurl\r\n")});
        MediaRelay relay;
        const QUrl entry = relay.route(QUrl(host.url(QStringLiteral("/s/index.m3u8"))), {});
        const Fetched playlist = fetch(entry);
        QCOMPARE(playlist.status, 200);
        const QList<QByteArray> lines = playlist.body.split('\n');
        // Four lines that each end in a newline split into five pieces, the last one empty.
        QCOMPARE(lines.size(), 5);
        // What stands before "/http/" is the relay's own address with the stream id, which the
        // rewritten lines must share with the entry address.
        const QByteArray prefix = entry.toEncoded().left(entry.toEncoded().indexOf("/http/"));
        QCOMPARE(lines[2], prefix + "/http/127.0.0.1:" + QByteArray::number(host.serverPort()) + "/s/seg0.ts");
        // Nothing fetches this segment, so no server is needed at its address.
        QCOMPARE(lines[3], prefix + "/http/127.0.0.2:1/seg1.ts");
    }
};

QTEST_GUILESS_MAIN(TestMediaRelay)
#include "tst_media_relay.moc"
