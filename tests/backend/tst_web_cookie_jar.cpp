/*
 * Exercises the cookie jar and the JSON file behind it: what is saved and restored, when writes
 * happen, which cookies are refused and which are evicted at the limits. A restart is played by
 * building a second jar with WebCookieJar::create(), which reads what the first one wrote. While
 * the first jar is still alive, flush or clearAll must come before that, because ordinary changes
 * are written with a delay. init gives every test a new home folder, so no file carries over from
 * one test to another.
 */
#include "backend/web_cookie_jar.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The https scheme lets Secure cookies match, and the path /khoa-hoc lies under the path=/ that
// most cookies here carry.
const QUrl kSite(QStringLiteral("https://zxrstudy.example/khoa-hoc"));

// Takes the text of a Set-Cookie header, so attributes such as path, expires and HttpOnly are
// parsed as they would be from a server.
QList<QNetworkCookie> parse(const char *header)
{
    return QNetworkCookie::parseCookies(QByteArray(header));
}

// The C locale keeps day and month names in English whatever the machine's language, as cookie
// dates require. The time is converted to UTC first because the GMT suffix is only literal text.
QByteArray httpDate(const QDateTime &when)
{
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

// Sorting makes comparisons independent of the order in which the jar returns cookies. The sort is
// case-sensitive, so expected lists put capitals first: PHPSESSID and TKLI come before ckid.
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
    // Also runs before each row of a data-driven test, so a file written for one row is not seen
    // by the next.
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
            // This cookie and TKLI carry an expiry date, so they are not kept out of the file for
            // being session cookies; the jar must single them out in another way.
            jar->setCookiesFromUrl(parse("ckid=c0ok1e; path=/; expires=" + tomorrow), kSite);
            jar->setCookiesFromUrl(parse("TKLI=t0k3n; path=/; expires=" + tomorrow), kSite);
            jar->setCookiesFromUrl(parse("rmbm=1; path=/; expires=" + tomorrow + "; Secure; SameSite=Lax"), kSite);
            jar->setCookiesFromUrl(parse("tono=t; domain=.zxrstudy.example; path=/; HttpOnly"), kSite);
            // In memory all five are still sent; only the file leaves some out.
            QCOMPARE(names(jar->cookiesFor(kSite)), (QStringList{"PHPSESSID", "TKLI", "ckid", "rmbm", "tono"}));
            jar->flush();
            // The raw bytes are searched for the values, so a credential would be noticed wherever
            // in the file it stood.
            const QByteArray file = readRaw(jar->filePath());
            for (const char *secret : {"s3ss10n", "c0ok1e", "t0k3n"})
                QVERIFY2(!file.contains(secret), secret);
        }
        // The first jar has been destroyed with its block, so everything found from here on comes
        // from the file.
        auto jar = WebCookieJar::create();
        const auto cookies = jar->cookiesFor(kSite);
        QCOMPARE(names(cookies), (QStringList{"rmbm", "tono"}));
        for (const auto &cookie : cookies) {
            if (cookie.name() == "tono") {
                // tono was set without an expiry. It is saved all the same, and must come back
                // without one rather than with an invented date.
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
        // The length 10 counts the nine bytes written plus the literal's closing zero byte. The
        // value thus holds an equals sign, a comma, quotes, a byte above ASCII, a control byte and
        // a NUL, which a text format could easily damage.
        QNetworkCookie cookie(QByteArray("bqcq"), QByteArray("a=b,\"c\"\xe9\x01", 10));
        {
            auto jar = WebCookieJar::create();
            // The cookie object goes in directly, so no header parsing can alter its bytes. There
            // is no flush: the jar writes when the block ends.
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
        // Writing the file by hand brings an already expired entry to the loading code, next to a
        // fresh one that has to survive.
        writeRaw(file, QStringLiteral(R"({"version":1,"cookies":[
            {"name":"old","value":"1","domain":"zxrstudy.example","path":"/","expires":"%1"},
            {"name":"fresh","value":"2","domain":"zxrstudy.example","path":"/","expires":"%2"}]})")
                           .arg(yesterday, tomorrow).toUtf8());
        auto jar = WebCookieJar::create();
        QCOMPARE(names(jar->cookiesFor(kSite)), QStringList{"fresh"});

        // A server that expires a cookie removes it, from memory and from the file.
        jar->setCookiesFromUrl(parse("fresh=; path=/; expires=" + httpDate(QDateTime::currentDateTimeUtc().addDays(-1))), kSite);
        QVERIFY(jar->cookiesFor(kSite).isEmpty());
        jar->flush();
        // The file is rewritten as a whole, so both the cookie just removed and the entry that had
        // expired before loading are gone.
        QVERIFY(!readRaw(file).contains("fresh"));
        QVERIFY(!readRaw(file).contains("old"));
        QVERIFY(WebCookieJar::create()->cookiesFor(kSite).isEmpty());
    }

    void fileAndFolderAreOwnerOnly()
    {
        auto jar = WebCookieJar::create();
        jar->setCookiesFromUrl(parse("PHPSESSID=x; path=/"), kSite);
        // PHPSESSID is never saved and schedules no write, so this second cookie is what gives
        // flush something to put in the file.
        jar->setCookiesFromUrl(parse("tono=1; path=/"), kSite);
        jar->flush();
        // Qt reports the rights of the current user next to those of the owner. The process owns
        // the file, so both sets appear, and any group or other right would break the equality.
        // The file is mode 0600, the folder 0700.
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
        // The explicit length is needed: without it the array would end at the leading zero byte
        // and be empty.
        QTest::newRow("binary") << QByteArray("\x00\xff", 2);
    }
    void unusableFileGivesAnEmptyJar()
    {
        QFETCH(QByteArray, content);
        const QString file = m_home->appDataPath() + "/.cookies/cookies.json";
        writeRaw(file, content);
        // Must be set up before the jar is created, since the warning comes during loading. The
        // test also fails if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^WebCookieJar: .* is unusable; starting empty$"));
        auto jar = WebCookieJar::create();
        // A bad file costs only its contents: the jar stays persistent, and the next write
        // replaces the file with a usable one.
        QVERIFY(jar->isPersistent());
        QVERIFY(jar->cookiesFor(kSite).isEmpty());
        jar->setCookiesFromUrl(parse("tono=1; path=/"), kSite);
        jar->flush();
        QCOMPARE(names(WebCookieJar::create()->cookiesFor(kSite)), QStringList{"tono"});
    }

    void brokenEntriesAreSkipped()
    {
        const QString file = m_home->appDataPath() + "/.cookies/cookies.json";
        // Covers an entry that is no object, an empty name, an absent domain and an expiry that is
        // no date. The last is dropped, not turned into a session cookie, and the valid entry
        // after them is still read.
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
        // The file in the way must be left as it was, neither removed nor overwritten.
        QCOMPARE(readRaw(m_home->appDataPath()), QByteArray("not a folder"));
    }

    void clearAllEmptiesMemoryAndFile()
    {
        auto jar = WebCookieJar::create();
        jar->setCookiesFromUrl(parse("PHPSESSID=x; path=/"), kSite);
        jar->setCookiesFromUrl(parse("tono=1; path=/"), kSite);
        jar->flush();
        // Shows that the file did hold a cookie before clearAll, so finding it empty afterwards
        // means something.
        QCOMPARE(names(WebCookieJar::create()->cookiesFor(kSite)), QStringList{"tono"});
        jar->clearAll(); // written at once, no flush
        QVERIFY(jar->cookiesFor(kSite).isEmpty());
        QVERIFY(WebCookieJar::create()->cookiesFor(kSite).isEmpty());
    }

    // Answer after answer sets cookies: none of them writes the file on the spot; the changes
    // go out together, once the delay has passed or at once on flush.
    void answersDoNotWriteTheFileOneByOne()
    {
        auto jar = WebCookieJar::create();
        // With an hour's delay no timer can fire during the test, so any write before the delay is
        // lowered comes from flush.
        jar->setWriteDelay(std::chrono::hours(1));
        jar->setCookiesFromUrl(parse("rmbm=0; path=/"), kSite);
        jar->flush();
        // The baseline: the 50 answers that follow must leave the file byte for byte like this.
        const QByteArray written = readRaw(jar->filePath());
        QVERIFY(written.contains("rmbm"));
        for (int i = 0; i < 50; ++i)
            jar->setCookiesFromUrl(parse("c" + QByteArray::number(i) + "=" + QByteArray::number(i) + "; path=/"), kSite);
        QCOMPARE(readRaw(jar->filePath()), written);
        QVERIFY(jar->hasPendingWrite());
        jar->flush();
        QVERIFY(!jar->hasPendingWrite());
        // 50 cookies c0 to c49 plus rmbm make 51.
        QCOMPARE(WebCookieJar::create()->cookiesFor(kSite).size(), 51);

        // The web session's own cookies are not in the file: they schedule nothing.
        jar->setCookiesFromUrl(parse("PHPSESSID=s1; path=/; HttpOnly"), kSite);
        QVERIFY(!jar->hasPendingWrite());

        // Even a zero delay does not write inside the setting call. The check right after it still
        // finds the old file, and only QTRY_VERIFY runs the event loop that lets the timer fire.
        jar->setWriteDelay(std::chrono::milliseconds(0));
        jar->setCookiesFromUrl(parse("tono=later; path=/"), kSite);
        QVERIFY(!readRaw(jar->filePath()).contains("later"));
        QTRY_VERIFY(readRaw(jar->filePath()).contains("later"));
    }

    // Pending changes are not lost when the jar goes away or the application quits.
    void pendingChangesAreWrittenAtTheEnd()
    {
        const QString file = m_home->appDataPath() + "/.cookies/cookies.json";
        {
            auto jar = WebCookieJar::create();
            jar->setWriteDelay(std::chrono::hours(1));
            jar->setCookiesFromUrl(parse("rmbm=destroyed; path=/"), kSite);
            QVERIFY(!readRaw(file).contains("destroyed"));
        }
        // Nothing called flush and the delay is an hour, so the jar's destructor must have written
        // the file.
        QVERIFY(readRaw(file).contains("destroyed"));

        auto jar = WebCookieJar::create();
        jar->setWriteDelay(std::chrono::hours(1));
        jar->setCookiesFromUrl(parse("tono=quit; path=/"), kSite);
        QVERIFY(!readRaw(file).contains("quit"));
        // Queued so that it runs once exec has started the event loop; a quit called before exec
        // would have no effect.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        // The jar is still in scope, so this write comes from the application quitting and not
        // from the destructor.
        QVERIFY(readRaw(file).contains("quit"));
    }

    // A site keeps its most recently used cookies (sent or set) up to the limit; its hosts count
    // together, other sites are untouched.
    void aSiteKeepsItsMostRecentlyUsedCookies()
    {
        const int limit = WebCookieJar::kMaxCookiesPerDomain;
        auto jar = WebCookieJar::create();
        const QUrl other(QStringLiteral("https://other.example/"));
        // Cookies with path=/x do not match this URL. Asking for its cookies therefore refreshes
        // "used" alone and leaves the age of the others as it is.
        const QUrl root(QStringLiteral("https://zxrstudy.example/"));
        const QUrl web(QStringLiteral("https://zxrstudy.example/x"));
        const QUrl api(QStringLiteral("https://api.zxrstudy.example/x"));
        jar->setCookiesFromUrl(parse("elsewhere=1; path=/"), other);
        jar->setCookiesFromUrl(parse("used=1; path=/"), root);
        jar->setCookiesFromUrl(parse("set=1; path=/x"), api);
        // Fills the site exactly to its limit: "used", "set" and limit - 2 numbered cookies, even
        // numbers on one host and odd ones on the other. Nothing is evicted yet.
        for (int i = 0; i < limit - 2; ++i)
            jar->setCookiesFromUrl(parse("c" + QByteArray::number(i) + "=1; path=/x"), i % 2 ? api : web);
        jar->cookiesFor(root); // sends "used", the one cookie of that path
        // Setting a cookie again counts as use. The two oldest are now refreshed, which leaves c0
        // as the least recently used.
        jar->setCookiesFromUrl(parse("set=2; path=/x"), api);

        jar->setCookiesFromUrl(parse("new=1; path=/x"), web);
        const QStringList kept = names(jar->cookiesFor(web) + jar->cookiesFor(api));
        // The cookies have no domain attribute and so belong to one host each. None appears in
        // both lists, and the sum is the real count for the site.
        QCOMPARE(kept.size(), limit);
        QVERIFY(!kept.contains("c0")); // the least recently used
        for (const char *name : {"used", "set", "c1", "new"})
            QVERIFY2(kept.contains(name), name);
        QCOMPARE(names(jar->cookiesFor(other)), QStringList{"elsewhere"});
    }

    // The file keeps the order of use: after a restart the least recently used goes first still.
    void recencyOutlivesARestart()
    {
        const int limit = WebCookieJar::kMaxCookiesPerDomain;
        const QUrl root(QStringLiteral("https://zxrstudy.example/"));
        const QUrl web(QStringLiteral("https://zxrstudy.example/x"));
        {
            auto jar = WebCookieJar::create();
            jar->setCookiesFromUrl(parse("used=1; path=/"), root);
            // Starts at 1, so "used" and c1 to c(limit - 1) fill the site exactly. Sending "used"
            // afterwards leaves c1 as the oldest, and the block's end writes that order to the
            // file.
            for (int i = 1; i < limit; ++i)
                jar->setCookiesFromUrl(parse("c" + QByteArray::number(i) + "=1; path=/x"), web);
            jar->cookiesFor(root);
        }
        auto jar = WebCookieJar::create();
        jar->setCookiesFromUrl(parse("new=1; path=/x"), web);
        const QStringList kept = names(jar->cookiesFor(web));
        QCOMPARE(kept.size(), limit);
        QVERIFY(kept.contains("used"));
        QVERIFY(!kept.contains("c1"));
    }

    void theJarKeepsAtMostItsTotal()
    {
        const int total = WebCookieJar::kMaxCookies;
        const int perSite = 100;
        auto jar = WebCookieJar::create();
        jar->setWriteDelay(std::chrono::hours(1));
        // Integer division puts 100 cookies on each site: c0 to c99 on s0, c100 to c199 on s1.
        // This spread is meant to reach the total limit while each site stays within its own.
        auto siteUrl = [](int i) { return QUrl(QStringLiteral("https://s%1.example/").arg(i / perSite)); };
        // The bound is inclusive, so total + 1 cookies are set and exactly one, c0, has to go.
        for (int i = 0; i <= total; ++i)
            jar->setCookiesFromUrl(parse("c" + QByteArray::number(i) + "=1; path=/"), siteUrl(i));
        QCOMPARE(jar->cookiesFor(siteUrl(0)).size(), perSite - 1);
        QVERIFY(!names(jar->cookiesFor(siteUrl(0))).contains("c0"));
        // The last site holds the numbers from its round hundred up to total. Were the total 250,
        // s2 would hold c200 to c250, which is 250 % 100 + 1 = 51.
        QCOMPARE(jar->cookiesFor(siteUrl(total)).size(), total % perSite + 1);
        jar->flush();
        QCOMPARE(QJsonDocument::fromJson(readRaw(jar->filePath())).object().value("cookies").toArray().size(), total);
    }

    void oversizedCookiesAreRefused_data()
    {
        QTest::addColumn<int>("valueBytes");
        QTest::addColumn<bool>("kept");
        const int nameBytes = 4; // "bqcq"
        // The limit covers name and value together: 4 name bytes plus the value come to exactly
        // kMaxCookieBytes. The "; path=/" added to the header does not count, or this row would be
        // refused.
        QTest::newRow("at the limit") << int(WebCookieJar::kMaxCookieBytes) - nameBytes << true;
        QTest::newRow("one byte over") << int(WebCookieJar::kMaxCookieBytes) - nameBytes + 1 << false;
    }
    void oversizedCookiesAreRefused()
    {
        QFETCH(int, valueBytes);
        QFETCH(bool, kept);
        auto jar = WebCookieJar::create();
        jar->setCookiesFromUrl(parse("bqcq=" + QByteArray(valueBytes, 'v') + "; path=/"), kSite);
        QCOMPARE(jar->cookiesFor(kSite).size(), kept ? 1 : 0);
    }

    void plantedCookiesFollowTheSiteRules()
    {
        auto jar = WebCookieJar::create();
        QNetworkCookie hostOnly("rmbm", "1");
        QNetworkCookie foreign("tkli", "2");
        foreign.setDomain(".elsewhere.example");
        // Cookies inserted directly obey the same rules as those of an answer from this URL: the
        // one without a domain takes the URL's host, and the one for a foreign domain is dropped.
        jar->insertCookies({hostOnly, foreign}, QUrl("https://zxrstudy.example/"));
        jar->flush();
        const auto cookies = WebCookieJar::create()->cookiesFor(kSite);
        QCOMPARE(names(cookies), QStringList{"rmbm"});
        // No leading dot: the cookie is host-only and is not sent to sub-domains.
        QCOMPARE(cookies.first().domain(), QStringLiteral("zxrstudy.example"));
        QCOMPARE(cookies.first().path(), QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestWebCookieJar)
#include "tst_web_cookie_jar.moc"
