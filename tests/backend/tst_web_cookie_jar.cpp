#include "backend/web_cookie_jar.h"
#include "support/test_env.h"

#include <QtTest>

namespace {

const QUrl kSite(QStringLiteral("https://zxrstudy.example/khoa-hoc"));

QList<QNetworkCookie> parse(const char *header)
{
    return QNetworkCookie::parseCookies(QByteArray(header));
}

QByteArray httpDate(const QDateTime &when)
{
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

QStringList names(const QList<QNetworkCookie> &cookies)
{
    QStringList list;
    for (const auto &cookie : cookies)
        list.append(QString::fromLatin1(cookie.name()));
    list.sort();
    return list;
}

} // namespace

class TestWebCookieJar : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }

    void livesUnderTheAppDataFolder()
    {
        auto jar = WebCookieJar::create();
        QVERIFY(jar->isPersistent());
        QCOMPARE(WebCookieJar::defaultFolder(), m_home->appDataPath() + "/.cookies/");
        QVERIFY(jar->filePath().startsWith(m_home->appDataPath() + "/.cookies/"));
    }

    // Session and persistent cookies survive a restart, with their attributes; the web session's
    // credentials live for the run only and never reach the file.
    void cookiesSurviveARestartButNotTheWebSessionCredentials()
    {
        const QByteArray tomorrow = httpDate(QDateTime::currentDateTimeUtc().addDays(1));
        {
            auto jar = WebCookieJar::create();
            jar->setCookiesFromUrl(parse("PHPSESSID=s3ss10n; path=/; HttpOnly"), kSite);
            jar->setCookiesFromUrl(parse("ckid=c0ok1e; path=/; expires=" + tomorrow), kSite);
            jar->setCookiesFromUrl(parse("TKLI=t0k3n; path=/; expires=" + tomorrow), kSite);
            jar->setCookiesFromUrl(parse("rmbm=1; path=/; expires=" + tomorrow + "; Secure; SameSite=Lax"), kSite);
            jar->setCookiesFromUrl(parse("tono=t; domain=.zxrstudy.example; path=/; HttpOnly"), kSite);
            QCOMPARE(names(jar->cookiesFor(kSite)), (QStringList{"PHPSESSID", "TKLI", "ckid", "rmbm", "tono"}));
            const QByteArray file = readRaw(jar->filePath());
            for (const char *secret : {"s3ss10n", "c0ok1e", "t0k3n"})
                QVERIFY2(!file.contains(secret), secret);
        }
        auto jar = WebCookieJar::create();
        const auto cookies = jar->cookiesFor(kSite);
        QCOMPARE(names(cookies), (QStringList{"rmbm", "tono"}));
        for (const auto &cookie : cookies) {
            if (cookie.name() == "tono") {
                QVERIFY(cookie.isSessionCookie());
                QVERIFY(cookie.isHttpOnly());
                QCOMPARE(cookie.value(), QByteArray("t"));
            } else {
                QVERIFY(!cookie.isSessionCookie());
                QVERIFY(cookie.isSecure());
                QCOMPARE(cookie.sameSitePolicy(), QNetworkCookie::SameSite::Lax);
            }
        }
        // A host-only cookie stays host-only, a domain cookie reaches sub-domains.
        const QUrl api(QStringLiteral("https://api.zxrstudy.example/"));
        QCOMPARE(names(jar->cookiesFor(api)), QStringList{"tono"});
    }

    void bytesOfNamesAndValuesRoundTrip()
    {
        QNetworkCookie cookie(QByteArray("bqcq"), QByteArray("a=b,\"c\"\xe9\x01", 10));
        {
            auto jar = WebCookieJar::create();
            jar->insertCookies({cookie}, kSite);
        }
        const auto cookies = WebCookieJar::create()->cookiesFor(kSite);
        QCOMPARE(cookies.size(), 1);
        QCOMPARE(cookies.first().value(), cookie.value());
    }

    void expiredCookiesAreNeitherSentNorKept()
    {
        const QString yesterday = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODateWithMs);
        const QString tomorrow = QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODateWithMs);
        const QString file = m_home->appDataPath() + "/.cookies/cookies.json";
        writeRaw(file, QStringLiteral(R"({"version":1,"cookies":[
            {"name":"old","value":"1","domain":"zxrstudy.example","path":"/","expires":"%1"},
            {"name":"fresh","value":"2","domain":"zxrstudy.example","path":"/","expires":"%2"}]})")
                           .arg(yesterday, tomorrow).toUtf8());
        auto jar = WebCookieJar::create();
        QCOMPARE(names(jar->cookiesFor(kSite)), QStringList{"fresh"});

        // A server that expires a cookie removes it, from memory and from the file.
        jar->setCookiesFromUrl(parse("fresh=; path=/; expires=" + httpDate(QDateTime::currentDateTimeUtc().addDays(-1))), kSite);
        QVERIFY(jar->cookiesFor(kSite).isEmpty());
        QVERIFY(!readRaw(file).contains("fresh"));
        QVERIFY(!readRaw(file).contains("old"));
        QVERIFY(WebCookieJar::create()->cookiesFor(kSite).isEmpty());
    }

    void fileAndFolderAreOwnerOnly()
    {
        auto jar = WebCookieJar::create();
        jar->setCookiesFromUrl(parse("PHPSESSID=x; path=/"), kSite);
        QCOMPARE(QFile::permissions(jar->filePath()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QFile::permissions(WebCookieJar::defaultFolder()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }

    void unusableFileGivesAnEmptyJar_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("PHPSESSID=x");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("cookies not a list") << QByteArray(R"({"version":1,"cookies":"x"})");
        QTest::newRow("binary") << QByteArray("\x00\xff", 2);
    }
    void unusableFileGivesAnEmptyJar()
    {
        QFETCH(QByteArray, content);
        const QString file = m_home->appDataPath() + "/.cookies/cookies.json";
        writeRaw(file, content);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^WebCookieJar: .* is unusable; starting empty$"));
        auto jar = WebCookieJar::create();
        QVERIFY(jar->isPersistent());
        QVERIFY(jar->cookiesFor(kSite).isEmpty());
        jar->setCookiesFromUrl(parse("tono=1; path=/"), kSite);
        QCOMPARE(names(WebCookieJar::create()->cookiesFor(kSite)), QStringList{"tono"});
    }

    void brokenEntriesAreSkipped()
    {
        const QString file = m_home->appDataPath() + "/.cookies/cookies.json";
        writeRaw(file, R"({"version":1,"cookies":[5, {"name":"","domain":"zxrstudy.example"},
            {"name":"nodomain","value":"1"}, {"name":"bad","domain":"zxrstudy.example","expires":"soon"},
            {"name":"ok","value":"1","domain":"zxrstudy.example","path":"/"}]})");
        QCOMPARE(names(WebCookieJar::create()->cookiesFor(kSite)), QStringList{"ok"});
    }

    void folderThatCannotBeCreatedGivesAnInMemoryJar()
    {
        // A file where the app data folder should be.
        writeRaw(m_home->appDataPath(), "not a folder");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^WebCookieJar: .*kept in memory for this run$"));
        auto jar = WebCookieJar::create();
        QVERIFY(!jar->isPersistent());
        jar->setCookiesFromUrl(parse("PHPSESSID=x; path=/"), kSite);
        QCOMPARE(names(jar->cookiesFor(kSite)), QStringList{"PHPSESSID"});
        QCOMPARE(readRaw(m_home->appDataPath()), QByteArray("not a folder"));
    }

    void clearAllEmptiesMemoryAndFile()
    {
        auto jar = WebCookieJar::create();
        jar->setCookiesFromUrl(parse("PHPSESSID=x; path=/"), kSite);
        jar->setCookiesFromUrl(parse("tono=1; path=/"), kSite);
        jar->clearAll();
        QVERIFY(jar->cookiesFor(kSite).isEmpty());
        QVERIFY(WebCookieJar::create()->cookiesFor(kSite).isEmpty());
    }

    void plantedCookiesFollowTheSiteRules()
    {
        auto jar = WebCookieJar::create();
        QNetworkCookie hostOnly("rmbm", "1");
        QNetworkCookie foreign("tkli", "2");
        foreign.setDomain(".elsewhere.example");
        jar->insertCookies({hostOnly, foreign}, QUrl("https://zxrstudy.example/"));
        const auto cookies = WebCookieJar::create()->cookiesFor(kSite);
        QCOMPARE(names(cookies), QStringList{"rmbm"});
        QCOMPARE(cookies.first().domain(), QStringLiteral("zxrstudy.example"));
        QCOMPARE(cookies.first().path(), QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestWebCookieJar)
#include "tst_web_cookie_jar.moc"
