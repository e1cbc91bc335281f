// The platform controller (GStreamer) plays a lesson stream of the fake service, whose playlist and segments
// answer only to the web session's cookie, a lesson Referer and the client's User-Agent.
#include "playback/quiet_video_controller.h"
#include "support/failure_text.h"
#include "support/fake_service.h"

#include "backend/client_user_agent.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtTest>

using namespace std::chrono_literals;

class TestPlatformServiceStream : public QObject
{
    Q_OBJECT

private:
    QByteArray fetch(const QString &path, const QByteArray &formBody = {})
    {
        QNetworkRequest request(QUrl(m_service.webBase() + path));
        request.setHeader(QNetworkRequest::UserAgentHeader, clientUserAgent());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *reply = formBody.isNull() ? m_web.get(request) : m_web.post(request, formBody);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return reply->readAll();
    }

    QNetworkAccessManager m_web;
    FakeService m_service;
    QString m_playlist;
    QString m_lessonPage;

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.isRunning());
        // Sign in on the web site and open the lesson page, as the stream resolution does.
        m_web.setCookieJar(new QNetworkCookieJar(&m_web));
        fetch(QStringLiteral("/dang-nhap"), "txtEmail=hocvien1&txtPassword=matkhau123");
        const QString token = QString::fromUtf8(fetch(QStringLiteral("/token-video-one"))).remove(QLatin1Char('"')).trimmed();
        QVERIFY2(token.size() == 40, qPrintable(token));
        m_lessonPage = QStringLiteral("/khoa-hoc/KH01/V1111/") + token;
        const QString page = QString::fromUtf8(fetch(m_lessonPage));
        const auto match = QRegularExpression(QStringLiteral("/khoa-hoc/stream/[0-9a-f]{32}/[^\"'<\\s]+\\.m3u8")).match(page);
        QVERIFY2(match.hasMatch(), qPrintable(page.left(300)));
        m_playlist = m_service.webBase() + match.captured(0);
    }

    void playsWithTheStreamHeaders_data()
    {
        QTest::addColumn<TestBackend>("backend");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("platform") << TestBackend::platform << QStringLiteral("PlatformVideoPlayerError: Forbidden (HTTP 403)");
    }
    void playsWithTheStreamHeaders()
    {
        QFETCH(TestBackend, backend);
        QFETCH(QString, refusal);
        const qsizetype before = m_service.requestsTo(QStringLiteral("/khoa-hoc/stream/")).size();
        QString cookies;
        for (const QNetworkCookie &cookie : m_web.cookieJar()->cookiesForUrl(QUrl(m_service.webBase())))
            cookies += (cookies.isEmpty() ? QString() : QStringLiteral("; ")) + QString::fromUtf8(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        const StreamHeaders headers{
            {QStringLiteral("Cookie"), cookies},
            {QStringLiteral("Referer"), m_service.webBase() + m_lessonPage},
            {QStringLiteral("User-Agent"), clientUserAgent()},
        };
        {
            std::unique_ptr<AdaptiveVideoController> owner(quietVideoController(backend));
            AdaptiveVideoController &controller = *owner;
            QCOMPARE(failureText(controller.open(QUrl(m_playlist), headers, true)), QString());
            QVERIFY(qAbs(controller.duration().count() - 60000) < 1000);
            QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 4500ms, 15000);
            QCOMPARE(failureText(controller.seekTo(40'000ms)), QString());
            QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 44500ms, 15000);
            // Playlist and several segments, each one with the session's headers.
            const QJsonArray requests = m_service.requestsTo(QStringLiteral("/khoa-hoc/stream/"));
            QVERIFY(requests.size() - before >= 4);
            for (qsizetype i = before; i < requests.size(); ++i) {
                const QJsonObject sent = requests[i].toObject().value(QStringLiteral("headers")).toObject();
                QVERIFY(sent.value(QStringLiteral("cookie")).toString().contains(QStringLiteral("PHPSESSID=")));
                QCOMPARE(sent.value(QStringLiteral("user-agent")).toString(), clientUserAgent());
                QCOMPARE(sent.value(QStringLiteral("referer")).toString(), m_service.webBase() + m_lessonPage);
            }
        }

        auto withoutCookie = headers;
        withoutCookie.removeIf([](const auto &header) { return header.first == QStringLiteral("Cookie"); });
        std::unique_ptr<AdaptiveVideoController> owner(quietVideoController(backend, 3000ms));
        AdaptiveVideoController &controller = *owner;
        QStringList errors;
        connect(&controller, &AdaptiveVideoController::errorOccurred, this, [&](const QString &text) { errors << text; });
        const QString refused = failureText(controller.open(QUrl(m_playlist), withoutCookie, true));
        QVERIFY2(refused.startsWith(refusal), qPrintable(refused));
        QVERIFY2(errors.join('\n').contains(QStringLiteral("403")), qPrintable(errors.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestPlatformServiceStream)
#include "tst_platform_service_stream.moc"
