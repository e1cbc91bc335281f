// The platform player's own HTTP client against a loopback server that answers with scripted
// bytes: body framings, redirects, statuses, answers cut short, kept connections, cancelling.
// libsoup before Qt: glib names a member "signals".
#include <libsoup/soup.h>

#include "playback/video/gstreamer/http_fetch.h"
#include "playback/video/gstreamer/http_session.h"

#include <QHostAddress>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTest>

#include <future>

using namespace std::chrono_literals;
using Kind = HttpFetch::Failure::Kind;
using Environment = QMap<QByteArray, QByteArray>;

namespace {

// Answers each request with the raw bytes scripted for its target ("/a?x=1"); a target with no
// script gets nothing, so the client waits. Closes the connection after an answer when asked.
class ScriptedServer : public QTcpServer
{
public:
    struct Answer
    {
        QByteArray bytes;
        bool close = false;
    };

    ScriptedServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                m_sockets.append(socket);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_sockets.removeOne(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    ~ScriptedServer() override
    {
        // Before the members go: a socket closing in the base's destructor would still call in.
        for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
            socket->disconnect();
            delete socket;
        }
    }

    QUrl url(const QByteArray &target) const
    {
        return QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(serverPort()) + target);
    }

    // Closes every open connection, as a server does with idle ones.
    void dropConnections()
    {
        for (QTcpSocket *socket : std::as_const(m_sockets))
            socket->disconnectFromHost();
    }

    QHash<QByteArray, Answer> answers;
    QList<QByteArray> requests; // each request's head
    int connections = 0;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            requests.append(head);
            const Answer answer = answers.value(head.split(' ').value(1));
            socket->write(answer.bytes);
            if (answer.close)
                socket->disconnectFromHost();
        }
    }

    QList<QTcpSocket *> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

struct Outcome
{
    bool complete = false; // opened and read to the end
    HttpFetch::Failure failure;
    QByteArray body;
    QUrl finalUrl;
};

// One session per client under test, as one player has.
class TestFetch : public HttpFetch
{
public:
    TestFetch() : HttpFetch(Session().session) {}
    explicit TestFetch(Limits limits) : HttpFetch(Session().session, limits) {}

private:
    struct Session
    {
        Session() : session(newHttpSession()) {}
        ~Session() { g_object_unref(session); }
        SoupSession *session;
    };
};

// One whole request on a thread of its own, while the test's event loop runs the server.
Outcome fetchAll(HttpFetch &fetch, const QUrl &url, const HttpFetch::Headers &headers = {})
{
    auto done = std::async(std::launch::async, [&] {
        Outcome outcome;
        if (fetch.open(url, [&](const QUrl &) { return headers; })) {
            outcome.finalUrl = fetch.finalUrl();
            char buffer[3];
            qint64 count = 0;
            while ((count = fetch.read(buffer, sizeof buffer)) > 0)
                outcome.body.append(buffer, count);
            outcome.complete = count == 0;
        }
        outcome.failure = fetch.failure();
        fetch.finish();
        return outcome;
    });
    const bool finished = QTest::qWaitFor([&] { return done.wait_for(0s) == std::future_status::ready; }, 20000);
    if (!finished) {
        fetch.cancel();
        done.wait();
    }
    return done.get();
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestHttpFetch : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Kind>("failure");
        QTest::addColumn<int>("status");

        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("sized") << ok + "Content-Length: 11\r\n\r\nhello world" << false << QByteArray("hello world") << Kind::none << 0;
        QTest::newRow("chunked, extension and trailer")
            << ok + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\nA\r\nlo world!!\r\n0\r\nX-Trailer: 1\r\n\r\n" << false
            << QByteArray("hello world!!") << Kind::none << 0;
        QTest::newRow("until the server closes") << QByteArray("HTTP/1.0 200 OK\r\n\r\nhello") << true << QByteArray("hello") << Kind::none << 0;
        QTest::newRow("interim answer first") << "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nok" << false
                                              << QByteArray("ok") << Kind::none << 0;
        QTest::newRow("empty body") << ok + "Content-Length: 0\r\n\r\n" << false << QByteArray() << Kind::none << 0;
        QTest::newRow("forbidden") << QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 9\r\n\r\nforbidden") << false << QByteArray()
                                   << Kind::status << 403;
        QTest::newRow("not found, closed") << QByteArray("HTTP/1.1 404 Not Found\r\n\r\n") << true << QByteArray() << Kind::status << 404;
        QTest::newRow("body cut short") << ok + "Content-Length: 100\r\n\r\nhello" << true << QByteArray("hello") << Kind::read << 0;
        QTest::newRow("chunk cut short") << ok + "Transfer-Encoding: chunked\r\n\r\n9\r\nhel" << true << QByteArray("hel") << Kind::read << 0;
        QTest::newRow("two different lengths") << ok + "Content-Length: 2\r\nContent-Length: 5\r\n\r\nhello" << false << QByteArray()
                                               << Kind::response << 0;
        QTest::newRow("length and transfer coding")
            << ok + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n0\r\n\r\n" << false << QByteArray()
            << Kind::response << 0;
        QTest::newRow("gzip, chunked") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nhel\r\n0\r\n\r\n" << false << QByteArray()
                                       << Kind::response << 0;
        QTest::newRow("compressed though not asked") << ok + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nhi" << false
                                                     << QByteArray() << Kind::response << 0;
        QTest::newRow("endless interim answers") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(50) + ok + "Content-Length: 2\r\n\r\nok"
                                                 << false << QByteArray() << Kind::response << 0;
        QTest::newRow("header line past the limit") << ok + "X-Long: " + QByteArray(1 << 20, 'a') + "\r\n\r\n" << false << QByteArray()
                                                    << Kind::read << 0;
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false << QByteArray() << Kind::response << 0;
        QTest::newRow("closed without an answer") << QByteArray() << true << QByteArray() << Kind::read << 0;
    }

    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, close);
        QFETCH(QByteArray, body);
        QFETCH(Kind, failure);
        QFETCH(int, status);
        ScriptedServer server;
        server.answers["/a"] = {answer, close};
        TestFetch fetch;
        const Outcome outcome = fetchAll(fetch, server.url("/a"));
        QCOMPARE(outcome.failure.kind, failure);
        QCOMPARE(outcome.complete, failure == Kind::none);
        QCOMPARE(outcome.body, body);
        QCOMPARE(outcome.failure.status, status);
    }

    void redirects_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("finalTarget"); // empty when the redirect must fail

        QTest::newRow("relative") << QByteArray("b?x=1") << QByteArray("/dir/b?x=1");
        QTest::newRow("absolute path") << QByteArray("/b?x=1") << QByteArray("/b?x=1");
        QTest::newRow("to itself, for ever") << QByteArray("/dir/a") << QByteArray();
        QTest::newRow("to another scheme") << QByteArray("file:///etc/passwd") << QByteArray();
    }

    void redirects()
    {
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, finalTarget);
        ScriptedServer server;
        server.answers["/dir/a"] = {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 3\r\n\r\nabc"};
        server.answers[finalTarget] = {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nmoved"};
        TestFetch fetch;
        const HttpFetch::Headers headers{{"Cookie", "k=v"}};
        const Outcome outcome = fetchAll(fetch, server.url("/dir/a"), headers);
        if (finalTarget.isEmpty()) {
            QCOMPARE(outcome.failure.kind, Kind::response);
            QVERIFY(server.requests.size() <= 6);
            return;
        }
        QCOMPARE(outcome.failure.kind, Kind::none);
        QCOMPARE(outcome.body, QByteArray("moved"));
        QCOMPARE(outcome.finalUrl, server.url(finalTarget));
        // The redirect's body was read past, so one connection carried both requests.
        QCOMPARE(server.connections, 1);
        QCOMPARE(server.requests.size(), 2);
        QVERIFY(server.requests.last().contains("\r\nCookie: k=v"));
    }

    // Exactly the given headers go out, each on its own line; a value that would start a header
    // or a request of its own is refused before anything is sent.
    void sendsTheHeadersExactly()
    {
        ScriptedServer server;
        server.answers["/seg000.ts?t=1"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx"};
        TestFetch fetch;
        const HttpFetch::Headers headers{{"Cookie", "PHPSESSID=abc123; tono=t1"},
                                         {"Referer", "http://127.0.0.1/khoa-hoc/KH01/V1111/t"},
                                         {"User-Agent", "Mozilla/5.0 ZXRMobile/1.0"}};
        QCOMPARE(fetchAll(fetch, server.url("/seg000.ts?t=1"), headers).failure.kind, Kind::none);
        QCOMPARE(server.requests.size(), 1);
        const QList<QByteArray> lines = (server.requests.first() + "\r\n").split('\n');
        QCOMPARE(lines.first(), QByteArray("GET /seg000.ts?t=1 HTTP/1.1\r"));
        QVERIFY(lines.contains("Host: 127.0.0.1:" + QByteArray::number(server.serverPort()) + '\r'));
        QVERIFY(lines.contains("Cookie: PHPSESSID=abc123; tono=t1\r"));
        QVERIFY(lines.contains("Referer: http://127.0.0.1/khoa-hoc/KH01/V1111/t\r"));
        QVERIFY(lines.contains("User-Agent: Mozilla/5.0 ZXRMobile/1.0\r"));

        const HttpFetch::Headers injected{{"Referer", "x\r\nX-Other: y"}};
        const Outcome refused = fetchAll(fetch, server.url("/seg000.ts?t=1"), injected);
        QCOMPARE(refused.failure.kind, Kind::request);
        QCOMPARE(server.requests.size(), 1);
    }

    // An answer whose framing is broken or ambiguous never lends bytes to the next one: the next
    // request gets its own answer (on a new connection).
    void brokenFramingStaysWithItsAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("close");

        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray forged = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nforged";
        QTest::newRow("bytes after a sized body") << ok + "Content-Length: 2\r\n\r\nok" + forged << false;
        QTest::newRow("bytes after the last chunk") << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n" + forged << false;
        QTest::newRow("trailer fields") << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\nX-A: 1\r\nX-B: 2\r\n\r\n" + forged << false;
        QTest::newRow("chunk longer than its size") << ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n\r\n" + forged << false;
        QTest::newRow("bad chunk size") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" << true;
        QTest::newRow("two different lengths") << ok + "Content-Length: 2\r\nContent-Length: 8\r\n\r\nok" + forged.left(6) << false;
        QTest::newRow("length and transfer coding") << ok + "Content-Length: 30\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n" + forged << false;
    }

    void brokenFramingStaysWithItsAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, close);
        ScriptedServer server;
        server.answers["/a"] = {answer, close};
        server.answers["/b"] = {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecond"};
        TestFetch fetch;
        const Outcome first = fetchAll(fetch, server.url("/a"));
        QVERIFY2(!first.body.contains("forged"), first.body.constData());
        const Outcome next = fetchAll(fetch, server.url("/b"));
        QCOMPARE(next.failure.kind, Kind::none);
        QCOMPARE(next.body, QByteArray("second"));
    }

    // A sized body read up to its length, and no further (GStreamer stops there by itself), leaves
    // the connection for the next request.
    void aBodyReadToItsLengthKeepsTheConnection()
    {
        ScriptedServer server;
        server.answers["/a"] = {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfirst"};
        server.answers["/b"] = {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecond"};
        TestFetch fetch;
        auto exactly = std::async(std::launch::async, [&] {
            QByteArray body(5, '\0');
            qint64 total = 0;
            const bool opened = fetch.open(server.url("/a"), nullptr);
            while (opened && total < body.size()) {
                const qint64 count = fetch.read(body.data() + total, body.size() - total);
                if (count <= 0)
                    break;
                total += count;
            }
            fetch.finish();
            return body.left(total);
        });
        QVERIFY(QTest::qWaitFor([&] { return exactly.wait_for(0s) == std::future_status::ready; }, 20000));
        QCOMPARE(exactly.get(), QByteArray("first"));
        QCOMPARE(fetchAll(fetch, server.url("/b")).body, QByteArray("second"));
        QCOMPARE(server.connections, 1);
    }

    // A server that sends part of a body and then nothing fails the request at its deadline, long
    // before the inactivity limit.
    void deadlineEndsAStalledAnswer()
    {
        ScriptedServer server;
        server.answers["/slow"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nsome"};
        HttpFetch::Limits limits;
        limits.deadline = 300ms;
        TestFetch fetch(limits);
        const Outcome outcome = fetchAll(fetch, server.url("/slow"));
        QCOMPARE(outcome.failure.kind, Kind::timeout);
        QCOMPARE(outcome.failure.text, QByteArray("the answer took longer than a request may take"));
        QCOMPARE(outcome.body, QByteArray("some"));
    }

    // Segments follow each other on one connection; one the server dropped while idle is
    // replaced without a failure; a body left unread never leaks into the next answer.
    void keepsTheConnection()
    {
        ScriptedServer server;
        server.answers["/a"] = {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfirst"};
        server.answers["/b"] = {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecond"};
        TestFetch fetch;
        QCOMPARE(fetchAll(fetch, server.url("/a")).body, QByteArray("first"));
        QCOMPARE(fetchAll(fetch, server.url("/b")).body, QByteArray("second"));
        QCOMPARE(server.connections, 1);

        server.dropConnections();
        QTest::qWait(50);
        const Outcome afterDrop = fetchAll(fetch, server.url("/a"));
        QCOMPARE(afterDrop.failure.kind, Kind::none);
        QCOMPARE(afterDrop.body, QByteArray("first"));
        QCOMPARE(server.connections, 2);

        auto partly = std::async(std::launch::async, [&] {
            char byte = 0;
            const bool opened = fetch.open(server.url("/b"), nullptr);
            const qint64 count = fetch.read(&byte, 1);
            fetch.finish();
            return opened && count == 1;
        });
        QVERIFY(QTest::qWaitFor([&] { return partly.wait_for(0s) == std::future_status::ready; }, 20000));
        QVERIFY(partly.get());
        QCOMPARE(fetchAll(fetch, server.url("/a")).body, QByteArray("first"));
        QCOMPARE(server.connections, 3);
    }

    // A seek stops a segment download that is waiting for data: the read returns at once as
    // cancelled, and the next request works once the cancel is reset.
    void cancelEndsAWaitingRead()
    {
        ScriptedServer server;
        server.answers["/slow"] = {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nsome"};
        server.answers["/a"] = {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"};
        TestFetch fetch;
        std::atomic<bool> waiting = false;
        auto stopped = std::async(std::launch::async, [&] {
            if (!fetch.open(server.url("/slow"), nullptr))
                return false;
            char buffer[4096];
            qint64 count = 0;
            while ((count = fetch.read(buffer, sizeof buffer)) > 0)
                waiting = true;
            return count < 0 && fetch.failure().kind == Kind::cancelled;
        });
        QVERIFY(QTest::qWaitFor([&] { return waiting.load(); }, 20000));
        QTest::qWait(100);
        fetch.cancel();
        QVERIFY(QTest::qWaitFor([&] { return stopped.wait_for(0s) == std::future_status::ready; }, 5000));
        QVERIFY(stopped.get());
        fetch.finish();
        fetch.resetCancel();
        QCOMPARE(fetchAll(fetch, server.url("/a")).body, QByteArray("ok"));
    }

    // https goes through TLS and checks the certificate: a server whose certificate nobody vouches
    // for is refused before a request is sent.
    void refusesAnUntrustedCertificate()
    {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-days", "2", "-nodes",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
        QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0, openssl.readAllStandardError().constData());
        QFile certificate(dir.filePath("cert.pem"));
        QFile key(dir.filePath("key.pem"));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        QSslServer server;
        server.setSslConfiguration(tls);
        int handshakes = 0;
        int requests = 0;
        connect(&server, &QSslServer::startedEncryptionHandshake, this, [&](QSslSocket *socket) {
            ++handshakes;
            connect(socket, &QSslSocket::readyRead, this, [&] { ++requests; });
        });
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TestFetch fetch;
        const Outcome outcome = fetchAll(fetch, QUrl(QStringLiteral("https://127.0.0.1:%1/index.m3u8").arg(server.serverPort())));
        QCOMPARE(outcome.failure.kind, Kind::connect);
        QVERIFY2(outcome.failure.text.contains("certificate"), outcome.failure.text.constData());
        QCOMPARE(handshakes, 1);
        QCOMPARE(requests, 0);
    }

    // Which proxy the environment gives an address: "desktop" when it names none at all.
    void proxiesFromTheEnvironment_data()
    {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("proxy");

        using Env = Environment;
        const Env both{{"http_proxy", "127.0.0.1:3128"}, {"https_proxy", "http://proxy.example:8443"}};
        QTest::newRow("nothing set") << Env{} << "http://zxrstudy.example/" << "desktop";
        QTest::newRow("upper-case HTTP_PROXY is not trusted") << Env{{"HTTP_PROXY", "http://x:1"}} << "http://zxrstudy.example/" << "desktop";
        QTest::newRow("http, a bare host:port") << both << "http://zxrstudy.example/a" << "http://127.0.0.1:3128";
        QTest::newRow("https") << both << "https://media.zxrstudy.example/a" << "http://proxy.example:8443";
        QTest::newRow("upper-case HTTPS_PROXY") << Env{{"HTTPS_PROXY", "http://p:2"}} << "https://zxrstudy.example/" << "http://p:2";
        QTest::newRow("https without its own proxy goes direct") << Env{{"http_proxy", "http://p:1"}} << "https://zxrstudy.example/" << "direct://";
        QTest::newRow("no_proxy covers sub-domains")
            << Env{{"http_proxy", "http://p:1"}, {"no_proxy", "other.example, zxrstudy.example"}} << "http://media.zxrstudy.example/" << "direct://";
        QTest::newRow("no_proxy names another host") << Env{{"http_proxy", "http://p:1"}, {"no_proxy", "cdn.example"}} << "http://zxrstudy.example/"
                                                    << "http://p:1";
        QTest::newRow("no_proxy star") << Env{{"http_proxy", "http://p:1"}, {"NO_PROXY", "*"}} << "http://zxrstudy.example/" << "direct://";
        QTest::newRow("loopback address") << Env{{"http_proxy", "http://p:1"}} << "http://127.0.0.2:8080/" << "direct://";
        QTest::newRow("localhost") << Env{{"http_proxy", "http://p:1"}} << "http://localhost:8080/" << "direct://";
    }

    void proxiesFromTheEnvironment()
    {
        QFETCH(Environment, environment);
        QFETCH(QString, address);
        QFETCH(QString, proxy);
        GProxyResolver *resolver = proxyResolverFromEnvironment([&](const char *name) { return environment.value(name); });
        if (!resolver) {
            QCOMPARE(QStringLiteral("desktop"), proxy);
            return;
        }
        gchar **proxies = g_proxy_resolver_lookup(resolver, address.toUtf8().constData(), nullptr, nullptr);
        QVERIFY(proxies && proxies[0]);
        const QString chosen = QString::fromUtf8(proxies[0]);
        g_strfreev(proxies);
        g_object_unref(resolver);
        QCOMPARE(chosen, proxy);
    }

    void nobodyListening()
    {
        quint16 port = 0;
        {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            port = closed.serverPort();
        }
        TestFetch fetch;
        const Outcome outcome = fetchAll(fetch, QUrl(QStringLiteral("http://127.0.0.1:%1/index.m3u8").arg(port)));
        QCOMPARE(outcome.failure.kind, Kind::connect);
        QVERIFY(!outcome.failure.text.contains("index.m3u8"));
    }
};

QTEST_GUILESS_MAIN(TestHttpFetch)
#include "tst_http_fetch.moc"
