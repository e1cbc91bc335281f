// The headers a video request carries, decided per request as a browser decides them.
#include "backend/media_headers.h"

#include <QtTest>

namespace {

QNetworkCookie cookie(const char *name, const QString &domain, const QString &path = QStringLiteral("/"), bool secure = false)
{
    QNetworkCookie c(name, "v");
    c.setDomain(domain);
    c.setPath(path);
    c.setSecure(secure);
    return c;
}

} // namespace

class TestMediaHeaders : public QObject
{
    Q_OBJECT

private slots:
    void cookiesMatchTheRequest_data()
    {
        QTest::addColumn<QNetworkCookie>("stored");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("sent");
        const QString site = QStringLiteral("https://zxrstudy.example/khoa-hoc/stream/t/a.m3u8");
        QTest::newRow("host-only, same host") << cookie("a", "zxrstudy.example") << site << true;
        QTest::newRow("host-only, other host") << cookie("a", "zxrstudy.example") << "https://cdn.example/seg.ts" << false;
        QTest::newRow("host-only, sub-domain") << cookie("a", "zxrstudy.example") << "https://cdn.zxrstudy.example/s.ts" << false;
        QTest::newRow("host-only, other port") << cookie("a", "zxrstudy.example") << "https://zxrstudy.example:8443/s.ts" << true;
        QTest::newRow("domain, sub-domain") << cookie("a", ".zxrstudy.example") << "https://cdn.zxrstudy.example/s.ts" << true;
        QTest::newRow("domain, the domain") << cookie("a", ".zxrstudy.example") << site << true;
        QTest::newRow("domain, look-alike") << cookie("a", ".zxrstudy.example") << "https://evilzxrstudy.example/s.ts" << false;
        QTest::newRow("sub-domain cookie, parent") << cookie("a", "cdn.zxrstudy.example") << site << false;
        QTest::newRow("host-only, look-alike suffix") << cookie("a", "zxrstudy.example") << "https://xzxrstudy.example/s.ts" << false;
        QTest::newRow("secure over https") << cookie("a", "zxrstudy.example", "/", true) << site << true;
        QTest::newRow("secure over http") << cookie("a", "zxrstudy.example", "/", true) << "http://zxrstudy.example/s.ts" << false;
        QTest::newRow("path, inside") << cookie("a", "zxrstudy.example", "/khoa-hoc") << site << true;
        QTest::newRow("path, prefix of a name") << cookie("a", "zxrstudy.example", "/khoa") << site << false;
        QTest::newRow("path, elsewhere") << cookie("a", "zxrstudy.example", "/tai-khoan/") << site << false;
        QTest::newRow("ip address, same") << cookie("a", "127.0.0.1") << "http://127.0.0.1:18480/x" << true;
        QTest::newRow("ip address, other") << cookie("a", "127.0.0.1") << "http://127.0.0.2:18480/x" << false;
    }

    void cookiesMatchTheRequest()
    {
        QFETCH(QNetworkCookie, stored);
        QFETCH(QString, url);
        QFETCH(bool, sent);
        const MediaHeaders headers{{stored}, {}, {}};
        QCOMPARE(headers.cookieHeaderFor(QUrl(url)), sent ? QByteArray("a=v") : QByteArray());
    }

    void expiredCookiesStay()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QNetworkCookie old = cookie("old", "zxrstudy.example");
        old.setExpirationDate(now.addSecs(-1));
        QNetworkCookie fresh = cookie("fresh", "zxrstudy.example");
        fresh.setExpirationDate(now.addDays(1));
        const MediaHeaders headers{{old, fresh}, {}, {}};
        QCOMPARE(headers.cookieHeaderFor(QUrl("https://zxrstudy.example/"), now), "fresh=v");
    }

    void longerPathsFirst()
    {
        const MediaHeaders headers{{cookie("root", "zxrstudy.example"), cookie("deep", "zxrstudy.example", "/khoa-hoc/stream")}, {}, {}};
        QCOMPARE(headers.cookieHeaderFor(QUrl("https://zxrstudy.example/khoa-hoc/stream/x")), "deep=v; root=v");
    }

    void refererByOrigin_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("referer");
        const QString page = QStringLiteral("https://zxrstudy.example/khoa-hoc/KH01/V1/playtoken");
        QTest::newRow("same origin") << page << "https://zxrstudy.example/khoa-hoc/stream/t/a.m3u8" << page;
        QTest::newRow("other host") << page << "https://cdn.example/s.ts" << "https://zxrstudy.example/";
        QTest::newRow("sub-domain") << page << "https://cdn.zxrstudy.example/s.ts" << "https://zxrstudy.example/";
        QTest::newRow("other port") << page << "https://zxrstudy.example:8443/s.ts" << "https://zxrstudy.example/";
        QTest::newRow("https to http, same host") << page << "http://zxrstudy.example/s.ts" << "";
        QTest::newRow("https to http, other host") << page << "http://cdn.example/s.ts" << "";
        QTest::newRow("http page, other host") << "http://127.0.0.1:18480/khoa-hoc/a/b/c" << "http://127.0.0.2:18480/s.ts"
                                               << "http://127.0.0.1:18480/";
        QTest::newRow("fragment and user dropped") << "https://u:p@zxrstudy.example/p#f" << "https://zxrstudy.example/s"
                                                   << "https://zxrstudy.example/p";
        QTest::newRow("no page") << "" << "https://zxrstudy.example/s" << "";
    }

    void refererByOrigin()
    {
        QFETCH(QString, page);
        QFETCH(QString, url);
        QFETCH(QString, referer);
        const MediaHeaders headers{{}, page, QStringLiteral("UA")};
        QCOMPARE(QString::fromUtf8(headers.refererFor(QUrl(url))), referer);
        const QList<HeaderLine> lines = headers.forRequest(QUrl(url));
        QCOMPARE(lines.last(), HeaderLine("User-Agent", "UA"));
        QCOMPARE(lines.size(), referer.isEmpty() ? 1 : 2);
    }
};

QTEST_GUILESS_MAIN(TestMediaHeaders)
#include "tst_media_headers.moc"
