#include "backend/api_client.h"
#include "backend/auth_api.h"
#include "backend/transport_error.h"
#include "support/run_task.h"
#include "support/fake_service.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

Q_DECLARE_METATYPE(TransportErrorKind)

class TestApiClient : public QObject
{
    Q_OBJECT

    FakeService service;

    ApiSettings settings(int timeout = 5, QString apiPath = QStringLiteral("/ostrevan/api")) const
    {
        ApiSettings s;
        s.apiBaseUrl = service.webBase() + apiPath;
        s.webBaseUrl = service.webBase();
        s.timeout = timeout;
        return s;
    }

    void fault(const QString &path, const QString &kind, QJsonObject extra = {})
    {
        extra.insert(QStringLiteral("path"), path);
        extra.insert(QStringLiteral("kind"), kind);
        QCOMPARE(service.control(QStringLiteral("fault"), extra).value(QStringLiteral("ok")).toBool(), true);
    }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }
    void init()
    {
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    void statusBelow500IsAnAnswer()
    {
        ApiClient client(settings(5, QString()));
        const QString body = runTask(client.get(QStringLiteral("/__test/status/404")));
        QCOMPARE(QJsonDocument::fromJson(body.toUtf8()).object().value(QStringLiteral("status")).toInt(), 404);
    }

    void failuresWithoutAnAnswer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<TransportErrorKind>("expected");
        QTest::addColumn<int>("status");
        QTest::newRow("503 with body") << "status" << QJsonObject{{"status", 503}, {"body", "{\"down\":1}"}}
                                       << TransportErrorKind::badResponse << 503;
        QTest::newRow("500") << "status" << QJsonObject{{"status", 500}} << TransportErrorKind::badResponse << 500;
        QTest::newRow("dropped connection") << "down" << QJsonObject{} << TransportErrorKind::connectionError << -1;
        QTest::newRow("empty body") << "empty" << QJsonObject{} << TransportErrorKind::badResponse << 200;
        QTest::newRow("silent past the time-out") << "slow" << QJsonObject{{"delayMs", 4000}}
                                                  << TransportErrorKind::receiveTimeout << -1;
    }

    void failuresWithoutAnAnswer()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, extra);
        QFETCH(TransportErrorKind, expected);
        QFETCH(int, status);
        fault(QStringLiteral("/ostrevan/api/users/status"), kind, extra);
        ApiClient client(settings(1));
        const auto error = failureOf<TransportError>(client.get(QStringLiteral("/users/status/101")));
        QVERIFY(error);
        QCOMPARE(transportErrorKindName(error->kind()), transportErrorKindName(expected));
        if (status < 0) {
            QVERIFY(!error->response());
        } else {
            QVERIFY(error->response());
            QCOMPARE(error->response()->status, status);
            QCOMPARE(error->response()->body, extra.value(QStringLiteral("body")).toString(status == 200 ? QString() : QStringLiteral("{\"error\":\"fault\"}")));
        }
        QVERIFY(error->text().startsWith(QStringLiteral("TransportError(") + transportErrorKindName(expected)));
    }

    void refusedConnectionIsConnectionError()
    {
        // A port that was free a moment ago and has no listener now.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        ApiSettings s = settings();
        s.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/ostrevan/api").arg(port);
        ApiClient client(s);
        const auto error = failureOf<TransportError>(client.get(QStringLiteral("/users/status/101")));
        QVERIFY(error);
        QCOMPARE(transportErrorKindName(error->kind()), QStringLiteral("connectionError"));
    }

    void faultLastsForTheGivenNumberOfRequests()
    {
        fault(QStringLiteral("/__test/status"), QStringLiteral("status"), {{"status", 502}, {"times", 1}});
        ApiClient client(settings(5, QString()));
        QVERIFY(failureOf<TransportError>(client.get(QStringLiteral("/__test/status/200"))));
        QVERIFY(runTask(client.get(QStringLiteral("/__test/status/200"))).contains(QStringLiteral("as asked")));
    }

    void redirectsAreFollowedUpToFive()
    {
        ApiClient client(settings(5, QString()));
        // Four hops and the landing: five redirects.
        QVERIFY(runTask(client.get(QStringLiteral("/__test/redirect/4"))).contains(QStringLiteral("\"landed\":true")));
        const auto tooMany = failureOf<TransportError>(client.get(QStringLiteral("/__test/redirect/5")));
        QVERIFY(tooMany);
        QCOMPARE(transportErrorKindName(tooMany->kind()), QStringLiteral("other"));
        const auto loop = failureOf<TransportError>(client.get(QStringLiteral("/__test/loop")));
        QVERIFY(loop);
        QCOMPARE(transportErrorKindName(loop->kind()), QStringLiteral("other"));
    }

    void noCookiesAreStoredOrSent()
    {
        ApiClient client(settings(5, QString()));
        runTask(client.get(QStringLiteral("/__test/set-cookie?PHPSESSID=abc&ckid=1")));
        // Cookies set on the way through redirects are not kept either.
        runTask(client.get(QStringLiteral("/__test/redirect/2")));
        const QJsonObject echo = QJsonDocument::fromJson(runTask(client.get(QStringLiteral("/__test/echo"))).toUtf8()).object();
        const QJsonObject headers = echo.value(QStringLiteral("headers")).toObject();
        QVERIFY(!headers.contains(QStringLiteral("cookie")));
        QCOMPARE(headers.value(QStringLiteral("accept")).toString(), QStringLiteral("*/*"));
        QVERIFY(headers.value(QStringLiteral("user-agent")).toString().endsWith(QStringLiteral("ZXRMobile/1.0")));
    }

    void loginSendsItsFieldsInOrderWithoutAv()
    {
        auto client = std::make_shared<ApiClient>(settings(5, QStringLiteral("/__test/echo")));
        AuthApi api(client);
        const QJsonObject echo = QJsonDocument::fromJson(
            runTask(api.login(QStringLiteral("hoc vien&1"), QStringLiteral("p=ss+wörd"), QStringLiteral("tk"), QStringLiteral("windows"))).toUtf8()).object();
        QCOMPARE(echo.value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
        QCOMPARE(echo.value(QStringLiteral("path")).toString(), QStringLiteral("/__test/echo/users/login"));
        QCOMPARE(echo.value(QStringLiteral("body")).toString(),
                 QStringLiteral("userName=hoc+vien%261&password=p%3Dss%2Bw%C3%B6rd&tks=tk&pf=windows"));
        QVERIFY(echo.value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString()
                    .startsWith(QStringLiteral("application/x-www-form-urlencoded")));
    }

    void accountOperationsUseTheirEndpoints()
    {
        auto client = std::make_shared<ApiClient>(settings(5, QStringLiteral("/__test/echo")));
        AuthApi api(client);
        auto read = [](const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); };
        QCOMPARE(read(runTask(api.cookie(QStringLiteral("101")))).value(QStringLiteral("path")).toString(),
                 QStringLiteral("/__test/echo/users/cookie/101"));
        QCOMPARE(read(runTask(api.status(QStringLiteral("101")))).value(QStringLiteral("path")).toString(),
                 QStringLiteral("/__test/echo/users/status/101"));
        QCOMPARE(read(runTask(api.checkSession(QStringLiteral("101"), QStringLiteral("abc123")))).value(QStringLiteral("path")).toString(),
                 QStringLiteral("/__test/echo/users/session/check/101/abc123"));
        const QJsonObject session = read(runTask(api.registerSession(QStringLiteral("101"), QStringLiteral("s1"))));
        QCOMPARE(session.value(QStringLiteral("body")).toString(), QStringLiteral("idUser=101&sessionID=s1"));
        const QJsonObject change = read(runTask(api.changePassword(QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("b"))));
        QCOMPARE(change.value(QStringLiteral("path")).toString(), QStringLiteral("/__test/echo/users/changePassword"));
        QCOMPARE(change.value(QStringLiteral("body")).toString(), QStringLiteral("idUser=101&passwordOld=a&passwordNew=b"));
        // An identifier cannot add a path segment or a query.
        const QJsonObject odd = read(runTask(api.status(QStringLiteral("1/../x?y"))));
        QCOMPARE(odd.value(QStringLiteral("path")).toString(), QStringLiteral("/__test/echo/users/status/1/../x?y"));
        QVERIFY(service.requestsTo(QStringLiteral("/__test/echo/users/x")).isEmpty());
    }

    void pathSegmentsAreEncoded_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain id") << "101" << "101";
        QTest::newRow("unreserved") << "a-b_c.d~e" << "a-b_c.d~e";
        QTest::newRow("slash and query") << "1/2?x=3" << "1%2F2%3Fx%3D3";
        QTest::newRow("blank and non-ASCII") << "a b ư" << "a%20b%20%C6%B0";
    }

    void pathSegmentsAreEncoded()
    {
        QFETCH(QString, segment);
        QFETCH(QString, encoded);
        QCOMPARE(ApiClient::encodePathSegment(segment), encoded);
    }

    void oddBodiesDoNotCrash()
    {
        ApiClient client(settings(10));
        fault(QStringLiteral("/ostrevan/api/a"), QStringLiteral("notutf8"));
        const QString replaced = runTask(client.get(QStringLiteral("/a")));
        QVERIFY(replaced.contains(QChar::ReplacementCharacter));
        QVERIFY(replaced.startsWith(QStringLiteral("{\"ID\":\"SUCCESS\"")));

        fault(QStringLiteral("/ostrevan/api/b"), QStringLiteral("huge"), {{"bytes", 8 * 1024 * 1024}});
        QCOMPARE(runTask(client.get(QStringLiteral("/b"))).size(), 8 * 1024 * 1024);

        client.setMaxAnswerBytes(1024 * 1024);
        const auto tooLarge = failureOf<TransportError>(client.get(QStringLiteral("/b")));
        QVERIFY(tooLarge);
        QCOMPARE(transportErrorKindName(tooLarge->kind()), QStringLiteral("badResponse"));

        fault(QStringLiteral("/ostrevan/api/c"), QStringLiteral("garbage"));
        QVERIFY(!runTask(client.get(QStringLiteral("/c"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
