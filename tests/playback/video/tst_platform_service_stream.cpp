// The platform controller (GStreamer) plays a lesson stream of the fake service, whose playlist and segments
// answer only to the web session's cookie, a lesson Referer and the client's User-Agent.
#include "playback/quiet_video_controller.h"
#include "support/failure_text.h"
#include "support/fake_service.h"
#include "support/web_lesson_session.h"


#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

// The web session is opened once and then serves two opens of the same playlist. The first carries
// the full headers and has to play, seek and send them with each stream request; the second lacks
// only the cookies and has to be refused.
class TestPlatformServiceStream : public QObject
{
    Q_OBJECT

private:
    FakeService m_service;
    // Built from m_service, so it has to stay declared after it: members are initialised in order
    // of declaration and destroyed in reverse.
    WebLessonSession m_session{m_service};

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.isRunning());
        // The result is a failure text, empty on success. A failed check in initTestCase keeps Qt
        // Test from running the test functions, so none of them runs without a session.
        const QString failed = m_session.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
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
        // Index of the first stream request this row makes. Requests recorded earlier are neither
        // counted nor checked below.
        const qsizetype before = m_service.requestsTo(QStringLiteral("/khoa-hoc/stream/")).size();
        const StreamHeaders headers = m_session.headers();
        {
            // Owned inside this block, so the playing controller is gone before the refused open
            // starts and cannot add requests or errors to it.
            std::unique_ptr<AdaptiveVideoController> owner(quietVideoController(backend));
            AdaptiveVideoController &controller = *owner;
            QCOMPARE(failureText(controller.open(m_session.playlist(), headers, true)), QString());
            QVERIFY(qAbs(controller.duration().count() - 60000) < 1000);
            QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 4500ms, 15000);
            QCOMPARE(failureText(controller.seekTo(40'000ms)), QString());
            // From 40 s this takes another 4.5 s of playback, so a seek that only moves the
            // position without playing on fails here.
            QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 44500ms, 15000);
            // Playlist and several segments, each one with the session's headers.
            const QJsonArray requests = m_service.requestsTo(QStringLiteral("/khoa-hoc/stream/"));
            QVERIFY(requests.size() - before >= 4);
            for (qsizetype i = before; i < requests.size(); ++i) {
                const QJsonObject sent = requests[i].toObject().value(QStringLiteral("headers")).toObject();
                QVERIFY(sent.value(QStringLiteral("cookie")).toString().contains(QStringLiteral("PHPSESSID=")));
                QCOMPARE(sent.value(QStringLiteral("user-agent")).toString(), clientUserAgent());
                QCOMPARE(sent.value(QStringLiteral("referer")).toString(), m_session.lessonPage());
            }
        }

        // A copy that keeps the Referer and User-Agent, so the missing cookie is the only
        // difference from the open that worked.
        auto withoutCookie = headers;
        withoutCookie.cookies.clear();
        std::unique_ptr<AdaptiveVideoController> owner(quietVideoController(backend, 3000ms));
        AdaptiveVideoController &controller = *owner;
        QStringList errors;
        // Connected before the open, since the errors of a refused stream may be published while
        // the open is still running.
        connect(&controller, &AdaptiveVideoController::errorOccurred, this, [&](const QString &text) { errors << text; });
        const QString refused = failureText(controller.open(m_session.playlist(), withoutCookie, true));
        QVERIFY2(refused.startsWith(refusal), qPrintable(refused));
        QVERIFY2(errors.join('\n').contains(QStringLiteral("403")), qPrintable(errors.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestPlatformServiceStream)
#include "tst_platform_service_stream.moc"
