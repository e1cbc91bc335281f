// The platform player goes through the proxy that http_proxy names, for the playlist and every
// segment, except to the hosts no_proxy lists and to loopback addresses. Host names under
// ".zxr.test" stand for the service's hosts: the proxy, and GIO's lookups, take them to loopback.
#include "loopback_names.h"

#include "support/forwarding_proxy.h"
#include "playback/guarded_hls_server.h"
#include "playback/quiet_video_controller.h"
#include "support/failure_text.h"
#include "support/test_env.h"

#include <QtTest>

class TestPlatformProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { loopback_names::install(); }

    void cleanup()
    {
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");
    }

    void requestsGoThroughTheProxy_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<bool>("proxied");

        QTest::newRow("service host") << QStringLiteral("media.zxr.test") << QByteArray() << true;
        QTest::newRow("service host below a no_proxy domain") << QStringLiteral("media.zxr.test") << QByteArray("example.org, zxr.test") << false;
        QTest::newRow("another host in no_proxy") << QStringLiteral("media.zxr.test") << QByteArray("cdn.zxr.test") << true;
        QTest::newRow("loopback address") << QStringLiteral("127.0.0.1") << QByteArray() << false;
    }

    void requestsGoThroughTheProxy()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, noProxy);
        QFETCH(bool, proxied);
        const QByteArray cookie = kGuardedStreamHeaders.value("Cookie");
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"),
                                {{"Cookie", cookie}, {"User-Agent", kGuardedStreamHeaders.value("User-Agent")}});
        ForwardingProxy proxy;
        qputenv("http_proxy", proxy.address().toUtf8());
        if (!noProxy.isEmpty())
            qputenv("no_proxy", noProxy);
        StreamHeaders headers = guardedStreamHeaders(server);
        for (QNetworkCookie &kept : headers.cookies)
            kept.setDomain(host);
        const QUrl playlist(QStringLiteral("http://%1:%2/index.m3u8").arg(host).arg(server.serverPort()));
        headers.referer = playlist.resolved(QUrl(QStringLiteral("/khoa-hoc/KH01/V1111/t"))).toString();

        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(TestBackend::platform));
        QCOMPARE(failureText(controller->open(playlist, headers, false)), QString());
        QCOMPARE(server.refused, 0);
        if (!proxied) {
            QCOMPARE(proxy.requested, QList<QUrl>());
            return;
        }
        // The playlist and each segment, with the session's cookies, and nothing around the proxy.
        QCOMPARE(proxy.requested.value(0), playlist);
        QVERIFY(proxy.requested.size() >= 2);
        QCOMPARE(proxy.requested.size(), server.served);
        for (qsizetype i = 0; i < proxy.requested.size(); ++i) {
            QCOMPARE(proxy.requested[i].host(), host);
            QVERIFY2(proxy.heads[i].contains("\r\nCookie: " + cookie + "\r\n"), proxy.heads[i].constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestPlatformProxy)
#include "tst_platform_proxy.moc"
