/*
 * Runs ApiClient against a fake HTTP service on this machine to fix what counts as an answer and
 * what as a failure. A test arms a fault for a path, sends a request, and lets runTask give the
 * body or failureOf give the error. Statuses below 500 are answers with their body untouched,
 * while higher ones, broken connections and time-outs become a TransportError. The service is
 * shared by all the tests and reset before each, because an armed fault otherwise stays.
 */
#include "backend/api_client.h"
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

    // An empty `apiPath` points the client at the root of the service, where the /__test routes
    // are. The default puts it under the API path, as the faults armed there expect.
    ApiSettings settings(int timeout = 5, QString apiPath = QStringLiteral("/ostrevan/api")) const
    {
        ApiSettings s;
        s.apiBaseUrl = service.webBase() + apiPath;
        s.webBaseUrl = service.webBase();
        s.timeout = timeout;
        return s;
    }

    // Takes the full path as the service sees it, with the API prefix, and also catches longer
    // paths below it: users/status covers users/status/101. A failed QCOMPARE here leaves only
    // this helper; the test is marked as failed but runs on.
    void fault(const QString &path, const QString &kind, QJsonObject extra = {})
    {
        extra.insert(QStringLiteral("path"), path);
        extra.insert(QStringLiteral("kind"), kind);
        QCOMPARE(service.control(QStringLiteral("fault"), extra).value(QStringLiteral("ok")).toBool(), true);
    }

private slots:
    // A failure in initTestCase makes QTest skip the rest, so a service that didn't start is
    // reported once.
    void initTestCase() { QVERIFY(service.isRunning()); }
    void init()
    {
        // Runs before each data row as well, so a fault armed for one status can't answer for the
        // next.
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    // Qt reports some of these as protocol or proxy errors (400 and 418 as 302, 407 as 105); the
    // HTTP status decides, so each is an answer whose body reaches the caller.
    void statusBelow500IsAnAnswer_data()
    {
        QTest::addColumn<int>("status");
        // 499 is the last status still taken as an answer; 500 appears below among the failures.
        for (int status : {200, 204, 400, 401, 403, 404, 407, 409, 418, 422, 499})
            QTest::addRow("%d", status) << status;
    }

    void statusBelow500IsAnAnswer()
    {
        QFETCH(int, status);
        // The body speaks of a refused login and an ended session. Reading that is the caller's
        // task, so the client must hand it over unchanged even with a 4xx status.
        const QString body = QStringLiteral("{\"ID\":\"PassFail\",\"valid\":false,\"status\":\"SESSION_KICKED\"}");
        fault(QStringLiteral("/ostrevan/api/users/login"), QStringLiteral("status"), {{"status", status}, {"body", body}});
        ApiClient client(settings());
        FormFields fields;
        fields.append({QStringLiteral("userName"), QStringLiteral("hocvien1")});
        const QString answer = runTask(client.putForm(QStringLiteral("/users/login"), fields));
        // HTTP allows no body with 204, so the answer is empty although the fault was given one.
        QCOMPARE(answer, status == 204 ? QString() : body);
        // The same on GET, through the generic status route.
        ApiClient plain(settings(5, QString()));
        // With 204 there would be no JSON to read the status from.
        if (status != 204) {
            const QString echoed = runTask(plain.get(QStringLiteral("/__test/status/%1").arg(status)));
            QCOMPARE(QJsonDocument::fromJson(echoed.toUtf8()).object().value(QStringLiteral("status")).toInt(), status);
        }
    }

    // Success without a body gives an empty string and no error, so a caller has to allow for one.
    void emptyBodyIsAnAnswer()
    {
        fault(QStringLiteral("/ostrevan/api/users/session"), QStringLiteral("empty"));
        ApiClient client(settings());
        FormFields fields;
        fields.append({QStringLiteral("idUser"), QStringLiteral("101")});
        QCOMPARE(runTask(client.putForm(QStringLiteral("/users/session"), fields)), QString());
    }

    void failuresWithoutAnAnswer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<TransportErrorKind>("expected");
        // -1 means that no response is expected in the error, as when the connection drops or the
        // time runs out.
        QTest::addColumn<int>("status");
        QTest::newRow("503 with body") << "status" << QJsonObject{{"status", 503}, {"body", "{\"down\":1}"}}
                                       << TransportErrorKind::badResponse << 503;
        QTest::newRow("500") << "status" << QJsonObject{{"status", 500}} << TransportErrorKind::badResponse << 500;
        QTest::newRow("dropped connection") << "down" << QJsonObject{} << TransportErrorKind::connectionError << -1;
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
        // The limit of 1 has to run out before the slow row's 4000 ms delay ends. The shared
        // default of 5 would let that answer arrive.
        ApiClient client(settings(1));
        const auto error = failureOf<TransportError>(client.get(QStringLiteral("/users/status/101")));
        QVERIFY(error);
        // Compared by name so that a failing row prints a readable kind.
        QCOMPARE(transportErrorKindName(error->kind()), transportErrorKindName(expected));
        if (status < 0) {
            QVERIFY(!error->response());
        } else {
            QVERIFY(error->response());
            QCOMPARE(error->response()->status, status);
            // A 5xx error still carries the body. The 503 row expects its own {"down":1}, and the
            // 500 row, which gives none, the service's standard {"error":"fault"}.
            QCOMPARE(error->response()->body, extra.value(QStringLiteral("body")).toString(status == 200 ? QString() : QStringLiteral("{\"error\":\"fault\"}")));
        }
        QVERIFY(error->text().startsWith(QStringLiteral("TransportError(") + transportErrorKindName(expected)));
        // The text form reaches students ("Đăng nhập thất bại: ..."): never the request address.
        QVERIFY2(!error->text().contains(QStringLiteral("127.0.0.1")) && !error->text().contains(QStringLiteral("users/status")),
                 qPrintable(error->text()));
    }

    void refusedConnectionIsConnectionError()
    {
        // A port that was free a moment ago and has no listener now.
        QTcpServer probe;
        // Without a port number the system picks a free one, which is read before the probe
        // closes.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        ApiSettings s = settings();
        s.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/ostrevan/api").arg(port);
        ApiClient client(s);
        const auto error = failureOf<TransportError>(client.get(QStringLiteral("/users/status/101")));
        QVERIFY(error);
        QCOMPARE(transportErrorKindName(error->kind()), QStringLiteral("connectionError"));
        // The port is the part of the address that can be recognised in any wording, so the text
        // is searched for it.
        QVERIFY2(!error->text().contains(QString::number(port)), qPrintable(error->text()));
    }

    void faultLastsForTheGivenNumberOfRequests()
    {
        fault(QStringLiteral("/__test/status"), QStringLiteral("status"), {{"status", 502}, {"times", 1}});
        ApiClient client(settings(5, QString()));
        // The single armed fault is used up here. The same request then reaches the real route,
        // which answers "as asked".
        QVERIFY(failureOf<TransportError>(client.get(QStringLiteral("/__test/status/200"))));
        QVERIFY(runTask(client.get(QStringLiteral("/__test/status/200"))).contains(QStringLiteral("as asked")));
    }

    void redirectsAreFollowedUpToFive()
    {
        ApiClient client(settings(5, QString()));
        // Four hops and the landing: five redirects.
        QVERIFY(runTask(client.get(QStringLiteral("/__test/redirect/4"))).contains(QStringLiteral("\"landed\":true")));
        // One hop more makes six redirects, over the limit. The chain would have landed, so the
        // failure comes from the count alone.
        const auto tooMany = failureOf<TransportError>(client.get(QStringLiteral("/__test/redirect/5")));
        QVERIFY(tooMany);
        QCOMPARE(transportErrorKindName(tooMany->kind()), QStringLiteral("other"));
        // This route never lands; without the limit the request would go on until the time-out and
        // fail with a different kind.
        const auto loop = failureOf<TransportError>(client.get(QStringLiteral("/__test/loop")));
        QVERIFY(loop);
        QCOMPARE(transportErrorKindName(loop->kind()), QStringLiteral("other"));
    }

    void noCookiesAreStoredOrSent()
    {
        ApiClient client(settings(5, QString()));
        // The answer is dropped on purpose: only its effect on later requests matters, so the same
        // client must be used throughout.
        runTask(client.get(QStringLiteral("/__test/set-cookie?PHPSESSID=abc&ckid=1")));
        // Cookies set on the way through redirects are not kept either.
        runTask(client.get(QStringLiteral("/__test/redirect/2")));
        // The service sends back the headers it received, which shows what really went out and not
        // what the client believes it sent.
        const QJsonObject echo = QJsonDocument::fromJson(runTask(client.get(QStringLiteral("/__test/echo"))).toUtf8()).object();
        const QJsonObject headers = echo.value(QStringLiteral("headers")).toObject();
        QVERIFY(!headers.contains(QStringLiteral("cookie")));
        QCOMPARE(headers.value(QStringLiteral("accept")).toString(), QStringLiteral("*/*"));
        // Only the ending is fixed, so something may stand in front of it.
        QVERIFY(headers.value(QStringLiteral("user-agent")).toString().endsWith(QStringLiteral("ZXRMobile/1.0")));
    }

    void pathSegmentsAreEncoded_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain id") << "101" << "101";
        QTest::newRow("unreserved") << "a-b_c.d~e" << "a-b_c.d~e";
        // Unencoded, the slash would start a new path segment and the question mark would begin
        // the query, so an id could reach another route.
        QTest::newRow("slash and query") << "1/2?x=3" << "1%2F2%3Fx%3D3";
        // Letters outside ASCII are encoded byte by byte from UTF-8: ư is the two bytes C6 B0 and
        // becomes %C6%B0.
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
        // A longer limit than the other tests use, since one answer is 8 MiB.
        ApiClient client(settings(10));
        fault(QStringLiteral("/ostrevan/api/a"), QStringLiteral("notutf8"));
        const QString replaced = runTask(client.get(QStringLiteral("/a")));
        // Bytes that aren't UTF-8 become the replacement character, and the readable start of the
        // body stays. The request doesn't fail.
        QVERIFY(replaced.contains(QChar::ReplacementCharacter));
        QVERIFY(replaced.startsWith(QStringLiteral("{\"ID\":\"SUCCESS\"")));

        fault(QStringLiteral("/ostrevan/api/b"), QStringLiteral("huge"), {{"bytes", 8 * 1024 * 1024}});
        // size() counts UTF-16 units, which match the number of bytes here because each byte gives
        // one character.
        QCOMPARE(runTask(client.get(QStringLiteral("/b"))).size(), 8 * 1024 * 1024);

        // The limit is lowered only after the same body passed under the default, so size is the
        // only difference. The fault on /b is still armed and answers the second request too.
        client.setMaxAnswerBytes(1024 * 1024);
        const auto tooLarge = failureOf<TransportError>(client.get(QStringLiteral("/b")));
        QVERIFY(tooLarge);
        // Too much data counts as a bad response, not as a connection error, although the server
        // was reached and did answer.
        QCOMPARE(transportErrorKindName(tooLarge->kind()), QStringLiteral("badResponse"));

        fault(QStringLiteral("/ostrevan/api/c"), QStringLiteral("garbage"));
        // The client doesn't parse bodies, so garbage is an answer like any other; it only has to
        // arrive.
        QVERIFY(!runTask(client.get(QStringLiteral("/c"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
