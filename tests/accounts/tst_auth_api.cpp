/*
 * Calls the AuthApi operations against an echo endpoint of the fake service, which reports back
 * the request it received as JSON. The tests parse that report and compare method, path, body and
 * content type with what the accounts endpoints expect. The path given to settings() is what
 * routes the calls to the echo, and runTask() turns each asynchronous operation into a plain
 * result.
 */
#include "accounts/auth_api.h"
#include "backend/api_client.h"
#include "support/fake_service.h"
#include "support/run_task.h"

#include <QJsonDocument>
#include <QtTest>

// The accounts endpoints: what each operation sends where.
class TestAuthApi : public QObject
{
    Q_OBJECT

    FakeService service;

    // The path becomes part of the API base, so with "/__test/echo" a call to users/login arrives
    // as "/__test/echo/users/login".
    ApiSettings settings(QString apiPath) const
    {
        ApiSettings s;
        s.apiBaseUrl = service.webBase() + apiPath;
        s.webBaseUrl = service.webBase();
        s.timeout = 5;
        return s;
    }

private slots:
    // A failure here makes Qt Test skip the remaining tests, so a service that did not start is
    // reported once.
    void initTestCase() { QVERIFY(service.isRunning()); }

    void loginSendsItsFieldsInOrderWithoutAv()
    {
        auto client = std::make_shared<ApiClient>(settings(QStringLiteral("/__test/echo")));
        AuthApi api(client);
        const QJsonObject echo = QJsonDocument::fromJson(
            runTask(api.login(QStringLiteral("hoc vien&1"), QStringLiteral("p=ss+wörd"), QStringLiteral("tk"), QStringLiteral("windows"))).toUtf8()).object();
        QCOMPARE(echo.value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
        QCOMPARE(echo.value(QStringLiteral("path")).toString(), QStringLiteral("/__test/echo/users/login"));
        // The inputs hold characters that would break a form body if sent bare: an unescaped &
        // would end the user name early. A space becomes +, & becomes %26, = becomes %3D, +
        // becomes %2B and ö becomes its two UTF-8 bytes. Comparing the whole string also fixes the
        // field order and rules out extra fields.
        QCOMPARE(echo.value(QStringLiteral("body")).toString(),
                 QStringLiteral("userName=hoc+vien%261&password=p%3Dss%2Bw%C3%B6rd&tks=tk&pf=windows"));
        // Only the start is compared, which leaves room for a charset parameter.
        QVERIFY(echo.value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString()
                    .startsWith(QStringLiteral("application/x-www-form-urlencoded")));
    }

    void accountOperationsUseTheirEndpoints()
    {
        auto client = std::make_shared<ApiClient>(settings(QStringLiteral("/__test/echo")));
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
        // The question mark is still part of the echoed path. Sent unescaped it would have started
        // a query, and the path would have ended before it.
        QCOMPARE(odd.value(QStringLiteral("path")).toString(), QStringLiteral("/__test/echo/users/status/1/../x?y"));
        QVERIFY(service.requestsTo(QStringLiteral("/__test/echo/users/x")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAuthApi)
#include "tst_auth_api.moc"
