/*
 * Runs the web client and the web session built on it against a local fake service, covering
 * redirects, cookies, failure messages and the URLs and headers handed to other code. The service
 * can be told through control() to misbehave on a path, and it logs requests so that tests can see
 * what was really sent. One jar is shared by the client, which fills it from answers, and the
 * session, which reads and clears it. init resets the service, its log and the jar, so tests can
 * rely on starting empty.
 */
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "backend/web_session_client.h"
#include "backend/web_session_error.h"
#include "support/run_task.h"
#include "support/fake_service.h"
#include "support/test_env.h"

#include <QJsonDocument>
#include <QNetworkCookie>
#include <QtTest>

class TestWebSessionClient : public QObject
{
    Q_OBJECT

    TestHome home;
    FakeService service;
    // Shared by client and web. A cookie planted here goes out with the client's requests, and one
    // that an answer sets shows up in the session's cookieHeader and readWebCookies.
    std::shared_ptr<WebCookieJar> jar;
    std::shared_ptr<WebClient> client;
    std::unique_ptr<WebSessionClient> web;

    ApiSettings settings(const QString &webBase) const
    {
        ApiSettings s;
        s.apiBaseUrl = service.apiBase();
        s.webBaseUrl = webBase;
        s.timeout = 5;
        return s;
    }

    // The cookie has no domain or path of its own; the service's root URL supplies them, so it
    // matches every path of the service.
    void plant(const QByteArray &name, const QByteArray &value)
    {
        jar->insertCookies({QNetworkCookie(name, value)}, QUrl(service.webBase() + QStringLiteral("/")));
    }

    // Turns the exception into its text so that tests can compare it. Success gives a marker text
    // that equals no expected message, and exceptions of other types pass through to the caller.
    static QString warmFailure(WebSessionClient &client, const QString &path)
    {
        try {
            runTask(client.warm(path));
        } catch (const WebSessionError &error) {
            return error.text();
        }
        return QStringLiteral("(no failure)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.isRunning());
        jar = WebCookieJar::create();
        client = std::make_shared<WebClient>(settings(service.webBase()), jar);
        // The two extra slashes are deliberate: the URL tests below expect webBase plus a single
        // slash, so trailing slashes of the setting must be dropped.
        web = std::make_unique<WebSessionClient>(settings(service.webBase() + QStringLiteral("//")), client, jar);
    }

    // Also runs before each data row. Without it a fault or a session cookie from one test would
    // change the outcome of the next, since service, client and jar live for the whole run.
    void init()
    {
        service.control(QStringLiteral("reset"));
        service.clearLog();
        web->clearCookies();
    }

    void eachRequestOfARedirectChainIsSentOnce()
    {
        // Qt's own redirect handling sometimes sent the first GET twice on a fresh connection.
        for (int i = 0; i < 10; ++i) {
            // A new client with its own jar in every round repeats the fresh start ten times; the
            // shared client would show it at most once.
            WebClient fresh(settings(service.webBase()), WebCookieJar::createIn(QString()));
            // Cleared in each round so that the expected count of 1 is for this round only.
            service.clearLog();
            // The target's "?" and "=" are percent-encoded so that they stay part of the "to"
            // value, which decodes to /__test/page?body=hello.
            runTask(fresh.get(QStringLiteral("/__test/goto?to=/__test/page%3Fbody%3Dhello")));
            QCOMPARE(service.requestsTo(QStringLiteral("/__test/goto")).size(), 1);
            QCOMPARE(service.requestsTo(QStringLiteral("/__test/page")).size(), 1);
        }
    }

    void warmSucceedsOnAnOrdinaryPage()
    {
        runTask(web->warm(QStringLiteral("/__test/goto?to=/__test/page%3Fbody%3Dhello")));
        // Looks at the first hop, where the session's own page headers can be seen. The log holds
        // header names in small letters.
        const QJsonArray sent = service.requestsTo(QStringLiteral("/__test/goto"));
        QCOMPARE(sent.size(), 1);
        const QJsonObject headers = sent.first().toObject().value(QStringLiteral("headers")).toObject();
        QCOMPARE(headers.value(QStringLiteral("referer")).toString(), service.webBase() + QStringLiteral("/"));
        QVERIFY(headers.value(QStringLiteral("user-agent")).toString().endsWith(QStringLiteral("ZXRMobile/1.0")));
        QVERIFY(headers.value(QStringLiteral("accept")).toString().startsWith(QStringLiteral("text/html,")));
    }

    void warmFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QString loginPage = QStringLiteral("Phiên web không xác thực được (bị chuyển về trang đăng nhập).");
        // An expired session shows itself in two ways: the chain ends on a login address, or an
        // ordinary address answers with the login form. The second row's body decodes to <input
        // name=txtEmail>. Both must give the same message.
        QTest::newRow("redirected to the login page") << "/__test/goto?to=/__test/dang-nhap" << loginPage;
        QTest::newRow("login form in the body") << "/__test/page?body=%3Cinput%20name%3DtxtEmail%3E" << loginPage;
    }

    void warmFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QCOMPARE(warmFailure(*web, path), message);
    }

    void warmTurnsTransportFailuresIntoItsMessage()
    {
        service.control(QStringLiteral("fault"), {{"path", "/__test/page"}, {"kind", "down"}});
        // The parentheses hold the kind of failure and, if there is one, a detail after a colon.
        // The time-out further down has no detail and shows only its kind.
        QCOMPARE(warmFailure(*web, QStringLiteral("/__test/page")),
                 QStringLiteral("Không tạo được phiên web (connectionError: connection closed by the server)."));

        service.control(QStringLiteral("fault"), {{"path", "/__test/page"}, {"kind", "status"}, {"status", 502}});
        QCOMPARE(warmFailure(*web, QStringLiteral("/__test/page")), QStringLiteral("Không tạo được phiên web (badResponse: HTTP 502)."));

        // A short time-out, so the test need not wait the real one out.
        client->setTimeoutMs(800);
        // The answer is held back for 3000 ms, well past the 800 ms limit, so the time-out comes
        // first.
        service.control(QStringLiteral("fault"), {{"path", "/__test/page"}, {"kind", "slow"}, {"delayMs", 3000}});
        const QString timedOut = warmFailure(*web, QStringLiteral("/__test/page"));
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and the shared client would keep the short limit for later tests.
        client->setTimeoutMs(client->configuredTimeoutMs());
        QCOMPARE(timedOut, QStringLiteral("Không tạo được phiên web (receiveTimeout)."));
    }

    // The web channel answers by the HTTP status as the API channel does, whatever Qt's error code.
    void statusesBelow500AreAnswers_data()
    {
        QTest::addColumn<int>("status");
        // These come back as responses, in contrast to the 502 above, which ends in a badResponse
        // failure. 401 and 407 are included because Qt ties them to authentication errors of its
        // own.
        for (int status : {400, 401, 403, 404, 407, 409, 418})
            QTest::addRow("%d", status) << status;
    }

    void statusesBelow500AreAnswers()
    {
        QFETCH(int, status);
        const QString body = QStringLiteral("{\"status\":\"SESSION_KICKED\"}");
        // The fault path is a prefix: /viewtime/ also covers the request for /viewtime/abc.
        service.control(QStringLiteral("fault"), {{"path", "/viewtime/"}, {"kind", "status"}, {"status", status}, {"body", body}});
        const WebResponse answer = runTask(client->get(QStringLiteral("/viewtime/abc")));
        QCOMPARE(answer.status, status);
        // The body must arrive whole with an error status too, since the SESSION_KICKED marker
        // stands in it.
        QCOMPARE(answer.body, body);
    }

    void cookiesOfRedirectAnswersReachTheJar()
    {
        const WebResponse response = runTask(client->get(QStringLiteral("/__test/redirect/3")));
        QCOMPARE(response.finalUrl.path(), QStringLiteral("/__test/landing"));
        // Each hop sent the cookies of the hops before it.
        QVERIFY(response.body.contains(QStringLiteral("hop3=v3")));
        QVERIFY(response.body.contains(QStringLiteral("hop1=v1")));
        const QString header = web->cookieHeader();
        for (const QString &cookie : {QStringLiteral("hop1=v1"), QStringLiteral("hop2=v2"), QStringLiteral("hop3=v3")})
            QVERIFY2(header.contains(cookie), qPrintable(header));
        // Two separators mean exactly three cookies, so no hop's cookie was stored twice and
        // nothing else was in the jar.
        QCOMPARE(header.count(QStringLiteral("; ")), 2);
    }

    // A redirect to another host (the second loopback address) takes neither the service's
    // cookies nor the page signature, and only the origin as Referer.
    void redirectToAnotherHostTakesNothingOfTheService()
    {
        const QString other = service.control(QStringLiteral("media-host"), {{"mode", ""}}).value(QStringLiteral("origin")).toString();
        if (other.isEmpty())
            QSKIP("127.0.0.2 is not available on this machine");
        // Puts a service cookie in the jar first. Without it, finding no cookie on the second host
        // would show nothing.
        runTask(client->get(QStringLiteral("/__test/redirect/1")));
        QVERIFY(web->cookieHeader().contains(QStringLiteral("hop1=v1")));
        service.clearLog();
        // The whole address is encoded, including its colon and slashes, so that it travels as one
        // query value.
        const QString target = QString::fromUtf8(QUrl::toPercentEncoding(other + QStringLiteral("/__test/page")));
        runTask(client->get(QStringLiteral("/__test/goto?to=") + target, {{"X-Tkx", "signature"}}));
        const QJsonArray log = service.requestLog();
        QCOMPARE(log.size(), 2);
        const QJsonObject first = log.at(0).toObject().value(QStringLiteral("headers")).toObject();
        const QJsonObject second = log.at(1).toObject().value(QStringLiteral("headers")).toObject();
        // The first hop must carry both signature and cookie; only then does their absence from
        // the second show that the redirect stripped them.
        QCOMPARE(first.value(QStringLiteral("x-tkx")).toString(), QStringLiteral("signature"));
        QVERIFY(first.value(QStringLiteral("cookie")).toString().contains(QStringLiteral("hop1=v1")));
        // Confirms that the second request really went to the other host and not back to the
        // service.
        QCOMPARE(second.value(QStringLiteral("host")).toString(), QUrl(other).authority());
        QVERIFY(!second.contains(QStringLiteral("x-tkx")));
        QVERIFY(!second.contains(QStringLiteral("cookie")));
        QCOMPARE(second.value(QStringLiteral("referer")).toString(), service.webBase() + QStringLiteral("/"));
    }

    void cookiesOfPostRedirectsReachTheJar()
    {
        const WebResponse response = runTask(client->postForm(QStringLiteral("/__test/redirect-post"),
                                                              {{QStringLiteral("a"), QStringLiteral("1")}}));
        QCOMPARE(response.status, 200);
        // The value was set by the answer to the POST, so finding it here shows that cookies are
        // taken from redirects of a form too.
        QCOMPARE(web->readWebCookies().sessionCookie, std::optional<QString>(QStringLiteral("posted")));
    }

    void readWebCookiesIgnoresNameCase_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("present");
        QTest::newRow("PHPSESSID") << QByteArray("PHPSESSID") << QByteArray("s1") << true;
        QTest::newRow("PhpSessId") << QByteArray("PhpSessId") << QByteArray("s1") << true;
        QTest::newRow("phpsessid") << QByteArray("phpsessid") << QByteArray("s1") << true;
        // A session cookie with an empty value counts as none: the flag is false and the value is
        // nullopt, not an empty string.
        QTest::newRow("empty value") << QByteArray("PHPSESSID") << QByteArray("") << false;
    }

    void readWebCookiesIgnoresNameCase()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(bool, present);
        plant(name, value);
        // Planted in capitals to show that ignoring case applies to ckid as well as to the session
        // cookie.
        plant("CKID", "c9");
        const WebCookieState state = web->readWebCookies();
        QCOMPARE(state.hasSessionCookie, present);
        QCOMPARE(state.sessionCookie, present ? std::optional<QString>(QString::fromLatin1(value)) : std::nullopt);
        QCOMPARE(state.ckid, std::optional<QString>(QStringLiteral("c9")));
        QCOMPARE(state.tkli, std::nullopt);
    }

    void cookiesGoWithRequestsAndClearCookiesEmptiesTheJar()
    {
        plant("PHPSESSID", "abc");
        plant("tkli", "t1");
        QCOMPARE(web->cookieHeader().split(QStringLiteral("; ")).size(), 2);
        const WebResponse echo = runTask(client->get(QStringLiteral("/__test/echo")));
        // The echo page returns the request as JSON, so this is the Cookie header that the service
        // received, not what the jar claims to send.
        const QString sent = QJsonDocument::fromJson(echo.body.toUtf8()).object().value(QStringLiteral("headers")).toObject()
                                 .value(QStringLiteral("cookie")).toString();
        QVERIFY(sent.contains(QStringLiteral("PHPSESSID=abc")));
        web->clearCookies();
        QCOMPARE(web->cookieHeader(), QString());
        QCOMPARE(web->readWebCookies(), WebCookieState{});
    }

    void resolveWebUrl_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString root = service.webBase();
        QTest::newRow("empty") << "" << "";
        // Blank input gives an empty string and not the site root, so callers can still tell that
        // there was no address.
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("site path with blanks") << "  /uploads/a.png " << root + "/uploads/a.png";
        QTest::newRow("no leading slash") << "uploads/a.png" << root + "/uploads/a.png";
        // Surrounding blanks are trimmed and the scheme is recognised in any case, but the
        // absolute URL is returned with its capitals intact.
        QTest::newRow("HTTPS in capitals") << " HTTPS://cdn.example/x.png" << "HTTPS://cdn.example/x.png";
        QTest::newRow("http") << "http://a.example/b" << "http://a.example/b";
    }

    void resolveWebUrl()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(web->resolveWebUrl(path), expected);
    }

    void mediaHeaders_data()
    {
        QTest::addColumn<QString>("referer");
        QTest::addColumn<QString>("expected");
        const QString root = service.webBase();
        // Unlike resolveWebUrl, an empty referer falls back to the site root, so a media request
        // always has one here.
        QTest::newRow("empty") << "" << root + "/";
        QTest::newRow("absolute") << "https://other.example/p" << "https://other.example/p";
        QTest::newRow("site path") << "/khoa-hoc/1/2/t" << root + "/khoa-hoc/1/2/t";
    }

    void mediaHeaders()
    {
        QFETCH(QString, referer);
        QFETCH(QString, expected);
        web->cookieJar().insertCookies({QNetworkCookie("PHPSESSID", "abc")}, QUrl(service.webBase()));
        const MediaHeaders headers = web->mediaHeaders(referer);
        QCOMPARE(headers.referer, expected);
        QCOMPARE(headers.userAgent, clientUserAgent());
        // The header is worked out for a given URL. The cookie was inserted with the bare site
        // address and still has to match a stream several folders down.
        QCOMPARE(headers.cookieHeaderFor(QUrl(service.webBase() + "/khoa-hoc/stream/x.m3u8")), "PHPSESSID=abc");
    }

    void lessonPageUrl()
    {
        QCOMPARE(web->lessonPageUrl(QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("ab12")),
                 service.webBase() + QStringLiteral("/khoa-hoc/12/345/ab12"));
        QCOMPARE(web->webRoot(), service.webBase() + QStringLiteral("/"));
    }

    void decodeHtmlEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "&lt;b&gt; &quot;x&quot; &#039;y&#39; a&amp;b" << "<b> \"x\" 'y' a&b";
        // Decoding happens only once: "&amp;" becomes "&", and the "&lt;" this produces must not
        // be decoded again to "<". Replacing "&amp;" before the other entities would break this.
        QTest::newRow("double encoded") << "&amp;lt;" << "&lt;";
        QTest::newRow("plain") << "Bài 1" << "Bài 1";
        QTest::newRow("unknown entity kept") << "&nbsp;" << "&nbsp;";
    }

    void decodeHtmlEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(WebSessionClient::decodeHtmlEntities(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestWebSessionClient)
#include "tst_web_session_client.moc"
