// The libmpv controller plays a lesson stream of the fake service, whose playlist and segments
// answer only to the web session's cookie, a lesson Referer and the client's User-Agent.
#include "support/failure_text.h"
#include "support/fake_service.h"
#include "support/web_lesson_session.h"

#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

// Opens the same playlist twice, first with the web session's full headers and then with the
// cookies taken out, and judges the first run mainly by the service's request log and the second
// by the controller's errors. initTestCase has to succeed first, since it starts the libmpv
// backend and opens the session that supplies both the playlist address and the headers. The two
// controllers share one set of options, changed in between.
class TestLibmpvServiceStream : public QObject
{
    Q_OBJECT

private:
    FakeService m_service;
    // Built from m_service, so it must stay declared after it.
    WebLessonSession m_session{m_service};

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.isRunning());
        initializeLibmpvBackend();
        const QString failed = m_session.open();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void playsWithTheStreamHeaders()
    {
        const StreamHeaders headers = m_session.headers();
        LibmpvVideoController::Options options;
        options.videoOutput = options.audioOutput = "null";

        {
            LibmpvVideoController controller(options);
            QCOMPARE(failureText(controller.open(m_session.playlist(), headers, true)), QString());
            QVERIFY(qAbs(controller.duration().count() - 60000) < 1000);
            QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 4500ms, 15000);
            QCOMPARE(failureText(controller.seekTo(40'000ms)), QString());
            // From 40000 to 44500 ms is 4.5 s of play after the seek, so a seek that lands and
            // then stalls fails.
            QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 44500ms, 15000);
            // Playlist and several segments, each one with the session's headers.
            const QJsonArray requests = m_service.requestsTo(QStringLiteral("/khoa-hoc/stream/"));
            // Without a minimum the loop below would pass on an empty log.
            QVERIFY(requests.size() >= 4);
            for (const QJsonValue &request : requests) {
                const QJsonObject sent = request.toObject().value(QStringLiteral("headers")).toObject();
                QVERIFY(sent.value(QStringLiteral("cookie")).toString().contains(QStringLiteral("PHPSESSID=")));
                QCOMPARE(sent.value(QStringLiteral("user-agent")).toString(), clientUserAgent());
            }
        }

        // Referer and User-Agent stay, so the missing cookies are the one difference in what is
        // sent.
        auto withoutCookie = headers;
        withoutCookie.cookies.clear();
        options.readyLimit = 3000ms;
        LibmpvVideoController controller(options);
        QStringList errors;
        // Connected before open(), or errors sent while it runs would be lost.
        connect(&controller, &AdaptiveVideoController::errorOccurred, this, [&](const QString &text) { errors << text; });
        const QString refused = failureText(controller.open(m_session.playlist(), withoutCookie, true));
        QVERIFY2(refused.startsWith(QStringLiteral("libmpv could not load the video stream: ")), qPrintable(refused));
        QVERIFY2(errors.join('\n').contains(QStringLiteral("403")), qPrintable(errors.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestLibmpvServiceStream)
#include "tst_libmpv_service_stream.moc"
