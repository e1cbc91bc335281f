// The API and web site channels go through the proxy the environment names, and around it for
// the hosts no_proxy lists. The service's host name is one only the proxy can resolve.
#include "backend/api_client.h"
#include "backend/transport_error.h"
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "support/fake_service.h"
#include "support/forwarding_proxy.h"
#include "support/run_task.h"

#include <QtTest>

// Each test starts its own ForwardingProxy, exports its address and only then builds the clients;
// proxy.requested afterwards tells which requests passed through it.
class TestSystemProxy : public QObject
{
    Q_OBJECT

private:
    FakeService service;
    const QString name = QStringLiteral("service.zxr.test");

    // Keeps the service's real port but puts the name in place of its address, so a request that
    // skips the proxy cannot reach the service by accident.
    ApiSettings viaName() const
    {
        ApiSettings settings;
        settings.webBaseUrl = QStringLiteral("http://%1:%2").arg(name).arg(service.port());
        settings.apiBaseUrl = settings.webBaseUrl + QStringLiteral("/ostrevan/api");
        settings.timeout = 5;
        return settings;
    }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }

    // Runs even when a failed check has left the test early, so one test's proxy settings do not
    // leak into the next.
    void cleanup()
    {
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");
    }

    void everyChannelGoesThroughTheProxy()
    {
        ForwardingProxy proxy;
        qputenv("http_proxy", proxy.address().toUtf8());
        ApiClient api(viaName());
        WebClient web(viaName(), WebCookieJar::createIn(QString()));

        runTask(api.getAnswer(QStringLiteral("/courses/getall"), {}));
        const WebResponse page = runTask(web.get(QStringLiteral("/__test/page?body=hello")));
        QCOMPARE(page.body, QStringLiteral("hello"));
        // Checked before the indexing below. The API call has finished before the page is
        // requested, so index 0 is the API request and index 1 the page.
        QCOMPARE(proxy.requested.size(), 2);
        QCOMPARE(proxy.requested[0].host(), name);
        QCOMPARE(proxy.requested[0].path(), QStringLiteral("/ostrevan/api/courses/getall"));
        QCOMPARE(proxy.requested[1].path(), QStringLiteral("/__test/page"));
    }

    void noProxyHostsGoAround()
    {
        ForwardingProxy proxy;
        qputenv("http_proxy", proxy.address().toUtf8());
        // The entry with the leading dot matches by suffix: service.zxr.test ends in .zxr.test.
        qputenv("no_proxy", "localhost,.zxr.test");
        WebClient web(viaName(), WebCookieJar::createIn(QString()));
        // Straight to a name nobody resolves: no answer, and the proxy saw nothing.
        bool failed = false;
        try {
            runTask(web.get(QStringLiteral("/__test/page?body=hello")));
        } catch (const TransportError &) {
            failed = true;
        }
        QVERIFY(failed);
        // The failure alone would not tell a bypass from a proxy that could not deliver; the empty
        // record does.
        QCOMPARE(proxy.requested.size(), 0);
    }

    void loopbackNeverGoesThroughAProxy()
    {
        ForwardingProxy proxy;
        qputenv("http_proxy", proxy.address().toUtf8());
        ApiSettings settings = viaName();
        // Only the web base changes to the service's own address. This test sets no no_proxy, so
        // the loopback host alone has to cause the bypass.
        settings.webBaseUrl = service.webBase();
        WebClient web(settings, WebCookieJar::createIn(QString()));
        QCOMPARE(runTask(web.get(QStringLiteral("/__test/page?body=hi"))).body, QStringLiteral("hi"));
        QCOMPARE(proxy.requested.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSystemProxy)
#include "tst_system_proxy.moc"
