// Both video backends play a lesson of the fake service whose segments come from the service's own
// host, from a second host the playlist names, or from a second host a redirect reaches (a CDN on
// 127.0.0.2). The account's cookies and the player page's address go to the service's host only;
// the other host gets the app's User-Agent and the page's origin, nothing more. The video's
// requests go through the system's proxy.
#include "support/failure_text.h"
#include "support/fake_service.h"
#include "support/forwarding_proxy.h"
#include "support/web_lesson_session.h"

#include "playback/quiet_video_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

// Plays lessons on each backend and then judges the traffic by what the other side recorded: the
// fake service's request log in the first test, the proxy's own lists in the second. One session,
// opened in initTestCase, serves all rows. The service's media-host mode and its log are shared
// state, so the mode is reset after each row and the log is cleared before the playback whose
// requests are counted. Both tests also ask for a minimum number of requests, as a check of their
// content alone would pass on none.
class TestMediaHosts : public QObject
{
    Q_OBJECT

private:
    FakeService m_service;
    WebLessonSession m_session{m_service};

    static QJsonObject headersOf(const QJsonValue &request) { return request.toObject().value(QStringLiteral("headers")).toObject(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.isRunning());
        const QString failed = m_session.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void cleanup() { m_service.control(QStringLiteral("media-host"), {{"mode", ""}}); }

    void credentialsStayWithTheServiceHost_data()
    {
        QTest::addColumn<TestBackend>("backend");
        QTest::addColumn<QString>("mode");
        // Two backends with three modes make six rows; the empty mode leaves the segments on the
        // service's own host.
        for (const auto &[name, backend] : {std::pair{"libmpv", TestBackend::libmpv}, std::pair{"platform", TestBackend::platform}}) {
            QTest::addRow("%s, same host", name) << backend << QString();
            QTest::addRow("%s, other host listed", name) << backend << QStringLiteral("listed");
            QTest::addRow("%s, other host by redirect", name) << backend << QStringLiteral("redirect");
        }
    }

    void credentialsStayWithTheServiceHost()
    {
        QFETCH(TestBackend, backend);
        QFETCH(QString, mode);
        const QString cdn = m_service.control(QStringLiteral("media-host"), {{"mode", mode}}).value(QStringLiteral("origin")).toString();
        if (cdn.isEmpty())
            QSKIP("127.0.0.2 is not available on this machine");
        m_service.clearLog();

        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend));
        QCOMPARE(failureText(controller->open(m_session.playlist(), m_session.headers(), true)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(controller->position() > 9000ms, 20000);
        controller->dispose();

        // authority() keeps the port, as the Host header does for a port other than the scheme's
        // default, so the two compare equal.
        const QString serviceHost = QUrl(m_service.webBase()).authority();
        const QString cdnHost = QUrl(cdn).authority();
        int onService = 0;
        int onCdn = 0;
        for (const QJsonValue &request : m_service.requestLog()) {
            const QString path = request.toObject().value(QStringLiteral("path")).toString();
            const QJsonObject sent = headersOf(request);
            const QString host = sent.value(QStringLiteral("host")).toString();
            if (path.startsWith(QLatin1String("/khoa-hoc/stream/"))) {
                ++onService;
                QCOMPARE(host, serviceHost);
                QVERIFY(sent.value(QStringLiteral("cookie")).toString().contains(QStringLiteral("PHPSESSID=")));
                QCOMPARE(sent.value(QStringLiteral("referer")).toString(), m_session.lessonPage());
            } else if (path.startsWith(QLatin1String("/cdn/"))) {
                ++onCdn;
                QCOMPARE(host, cdnHost);
                QVERIFY2(!sent.contains(QStringLiteral("cookie")), qPrintable(sent.value(QStringLiteral("cookie")).toString()));
                QCOMPARE(sent.value(QStringLiteral("referer")).toString(), m_service.webBase() + QLatin1Char('/'));
            } else {
                // Requests outside the two media paths are neither counted nor checked.
                continue;
            }
            QCOMPARE(sent.value(QStringLiteral("user-agent")).toString(), clientUserAgent());
        }
        // With "listed" the playlist sends the player straight to the other host, so the service
        // may see the playlist request alone. In the other two modes each segment is asked for at
        // the service first, even if a redirect follows, so at least the playlist and two segments
        // must show up.
        QVERIFY(onService >= (mode == QLatin1String("listed") ? 1 : 3));
        if (mode.isEmpty())
            QCOMPARE(onCdn, 0);
        else
            QVERIFY2(onCdn >= 2, qPrintable(QString::number(onCdn)));
    }

    // The proxy alone knows the name of the media host: the video plays only through it.
    void videoGoesThroughTheProxy_data()
    {
        QTest::addColumn<TestBackend>("backend");
        QTest::newRow("libmpv") << TestBackend::libmpv;
        QTest::newRow("platform") << TestBackend::platform;
    }

    void videoGoesThroughTheProxy()
    {
        QFETCH(TestBackend, backend);
        // Names under .test are reserved and do not resolve in public DNS, so a player that
        // bypassed the proxy would not find the host.
        const QString name = QStringLiteral("media.zxr.test");
        ForwardingProxy proxy;
        qputenv("http_proxy", proxy.address().toUtf8());
        // A failed QCOMPARE returns from the function early; the guard clears the variable on that
        // way out too, so later code is not sent to a proxy that is gone.
        auto restore = qScopeGuard([] { qunsetenv("http_proxy"); });

        QUrl playlist = m_session.playlist();
        // Only the host changes here; port and path stay those of the fake service.
        playlist.setHost(name);
        StreamHeaders headers = m_session.headers();
        // The cookies have to move to the new name with the playlist, or they would not match its
        // host and the Cookie check below would fail.
        for (QNetworkCookie &cookie : headers.cookies)
            cookie.setDomain(name);
        QUrl page(headers.referer);
        page.setHost(name);
        headers.referer = page.toString();

        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend));
        QCOMPARE(failureText(controller->open(playlist, headers, true)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(controller->position() > 5000ms, 20000);
        controller->dispose();
        QVERIFY(proxy.requested.size() >= 3);
        for (qsizetype i = 0; i < proxy.requested.size(); ++i) {
            QCOMPARE(proxy.requested[i].host(), name);
            // requested and heads are read as parallel lists, one entry of each per request.
            QVERIFY2(proxy.heads[i].contains("\r\nCookie: ") && proxy.heads[i].contains("PHPSESSID="), proxy.heads[i].constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestMediaHosts)
#include "tst_media_hosts.moc"
