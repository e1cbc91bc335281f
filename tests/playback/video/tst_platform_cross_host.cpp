// Which of the web session's cookies, and which Referer, each request of the platform player
// carries when a stream spreads over hosts: a playlist on the service that names segments on
// another host (a CDN, here a second loopback address) or redirects to it. Every server refuses
// (403) a request whose Cookie, Referer or User-Agent is not exactly what a browser would send it.
#include "loopback_names.h"

#include "playback/guarded_hls_server.h"
#include "playback/quiet_video_controller.h"
#include "support/failure_text.h"
#include "support/test_env.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

enum class Segments { onTheSameHost, listedOnAnotherHost, redirectedToAnotherHost };

QNetworkCookie cookie(const char *name, const char *value, const QString &domain, const QString &path = QStringLiteral("/"),
                      bool secure = false)
{
    QNetworkCookie made(name, value);
    made.setDomain(domain);
    made.setPath(path);
    made.setSecure(secure);
    return made;
}

} // namespace

Q_DECLARE_METATYPE(Segments)

class TestPlatformCrossHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { loopback_names::install(); }

    void eachRequestCarriesWhatItsHostIsDue_data()
    {
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<QList<QNetworkCookie>>("extraCookies");

        const QString service = QStringLiteral("127.0.0.1");
        QTest::newRow("same host") << Segments::onTheSameHost << QList<QNetworkCookie>{};
        QTest::newRow("other host listed in the playlist") << Segments::listedOnAnotherHost << QList<QNetworkCookie>{};
        QTest::newRow("other host reached by a redirect") << Segments::redirectedToAnotherHost << QList<QNetworkCookie>{};
        // Neither goes out: the stream is plain http, and its path lies outside the cookie's.
        QTest::newRow("Secure and path-scoped cookies")
            << Segments::onTheSameHost
            << QList<QNetworkCookie>{cookie("sec", "s", service, QStringLiteral("/"), true), cookie("scoped", "p", service, QStringLiteral("/account"))};
    }

    void eachRequestCarriesWhatItsHostIsDue()
    {
        QFETCH(Segments, segments);
        QFETCH(QList<QNetworkCookie>, extraCookies);
        // The service's own host wants exactly the session's cookies and the lesson page.
        GuardedHlsServer service(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        // Another host gets none of the account's cookies, and only the page's origin as Referer.
        GuardedHlsServer cdn(testMediaDir() + QStringLiteral("/short"),
                             {{"Cookie", ""}, {"Referer", (service.origin() + QLatin1Char('/')).toUtf8()}, {"User-Agent", kGuardedStreamHeaders.value("User-Agent")}},
                             QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY2(cdn.isListening(), "127.0.0.2 is not available");
        if (segments == Segments::listedOnAnotherHost)
            service.segmentsListedAt = cdn.origin();
        if (segments == Segments::redirectedToAnotherHost)
            service.segmentsRedirectedTo = cdn.origin();
        StreamHeaders headers = guardedStreamHeaders(service);
        headers.cookies += extraCookies;

        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(TestBackend::platform));
        QCOMPARE(failureText(controller->open(QUrl(service.url(QStringLiteral("index.m3u8"))), headers, false)), QString());
        QCOMPARE(service.refused, 0);
        QCOMPARE(cdn.refused, 0);
        QVERIFY(service.served > 0);
        QCOMPARE(cdn.served > 0, segments != Segments::onTheSameHost);
        // One connection per host for the playlist and every segment.
        QCOMPARE(service.connections, 1);
        QCOMPARE(cdn.connections, segments == Segments::onTheSameHost ? 0 : 1);
    }

    // A cookie the site set for its whole domain goes to a sub-domain that serves the segments;
    // the page host's own (host-only) cookie does not. Names under ".zxr.test" lead to loopback.
    void domainCookieReachesSubDomains()
    {
        const QByteArray userAgent = kGuardedStreamHeaders.value("User-Agent");
        GuardedHlsServer service(testMediaDir() + QStringLiteral("/short"), {{"Cookie", "PHPSESSID=abc123; tono=t1"}, {"User-Agent", userAgent}});
        const QString page = QStringLiteral("http://www.zxr.test:%1").arg(service.serverPort());
        GuardedHlsServer media(testMediaDir() + QStringLiteral("/short"),
                               {{"Cookie", "tono=t1"}, {"Referer", (page + QLatin1Char('/')).toUtf8()}, {"User-Agent", userAgent}});
        service.segmentsListedAt = QStringLiteral("http://media.zxr.test:%1").arg(media.serverPort());
        StreamHeaders headers;
        headers.cookies = {cookie("PHPSESSID", "abc123", QStringLiteral("www.zxr.test")), cookie("tono", "t1", QStringLiteral(".zxr.test")),
                           cookie("other", "o", QStringLiteral("other.zxr.test"))};
        headers.referer = page + QStringLiteral("/khoa-hoc/KH01/V1111/t");
        headers.userAgent = QString::fromLatin1(userAgent);

        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(TestBackend::platform));
        QCOMPARE(failureText(controller->open(QUrl(page + QStringLiteral("/index.m3u8")), headers, false)), QString());
        QCOMPARE(service.refused, 0);
        QCOMPARE(media.refused, 0);
        QVERIFY(media.served > 0);
    }
};

QTEST_GUILESS_MAIN(TestPlatformCrossHost)
#include "tst_platform_cross_host.moc"
