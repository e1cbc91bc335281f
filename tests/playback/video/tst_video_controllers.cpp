// What both video backends must do alike, each against a real HLS stream from a loopback server
// that refuses requests without the stream headers: libmpv (no display, no sound) and the
// platform player on GStreamer (frames to its feed, sound to a fake sink).
#include "playback/guarded_hls_server.h"
#include "playback/quiet_video_controller.h"
#include "support/failure_text.h"
#include "support/test_env.h"

#include "playback/video/video_controller_error.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// For tests whose rows differ only in the backend. Tests that need further columns build their own
// tables, since each row has to fill every column.
void addBackendRows()
{
    QTest::addColumn<TestBackend>("backend");
    QTest::newRow("libmpv") << TestBackend::libmpv;
    QTest::newRow("platform") << TestBackend::platform;
}

QString shortStream()
{
    return testMediaDir() + QStringLiteral("/short");
}

} // namespace

// Every row gets its own server and controller, so the served and refused counts belong to that
// row alone. A test opens the stream, drives the controller through its tasks and then compares
// what the controller reports with what the server saw. The expectations are shared by both
// backends except for the wording of a refused stream.
class TestVideoControllers : public QObject
{
    Q_OBJECT

private slots:
    void openSendsHeadersOnEveryRequest_data() { addBackendRows(); }
    void openSendsHeadersOnEveryRequest()
    {
        QFETCH(TestBackend, backend);
        GuardedHlsServer server(shortStream(), kGuardedStreamHeaders);
        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend));
        // The spies are attached before the open because playingChanged and errorOccurred can
        // already fire while it runs.
        QSignalSpy playing(controller.get(), &AdaptiveVideoController::playingChanged);
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);

        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true)), QString());
        QVERIFY(controller->isReady());
        QVERIFY2(qAbs(controller->duration().count() - 60000) < 1000, qPrintable(QString::number(controller->duration().count())));
        QCOMPARE(controller->speed(), 1.0);
        // Polled instead of compared at once: a finished open means the stream is ready, while
        // playback may start a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(controller->isPlaying(), 5000);
        QVERIFY(!playing.isEmpty());
        // Play into the second segment so that segment requests are made too.
        QTRY_VERIFY_WITH_TIMEOUT(controller->position() > 4500ms, 15000);
        // At least the playlist and two segments. With 4-second segments, a position past 4.5 s
        // lies in the second one.
        QVERIFY(server.served >= 3);
        QCOMPARE(server.refused, 0);
        QCOMPARE(errors.count(), 0);

        QCOMPARE(failureText(controller->pause()), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isPlaying(), 5000);
    }

    void exactSeekArrives_data()
    {
        QTest::addColumn<TestBackend>("backend");
        QTest::addColumn<qint64>("target");
        for (const auto &[name, backend] : {std::pair("libmpv", TestBackend::libmpv), std::pair("platform", TestBackend::platform)}) {
            // Three targets for each of the two backends make six rows. 30.5 s lies inside a
            // segment, 8 s is exactly where the third 4-second segment starts, and 58 s falls in
            // the last segment of the 60-second stream.
            QTest::addRow("%s middle", name) << backend << qint64(30'500);
            QTest::addRow("%s start of a segment", name) << backend << qint64(8'000);
            QTest::addRow("%s near the end", name) << backend << qint64(58'000);
        }
    }
    void exactSeekArrives()
    {
        QFETCH(TestBackend, backend);
        QFETCH(qint64, target);
        GuardedHlsServer server(shortStream(), kGuardedStreamHeaders);
        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend));
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), false)), QString());
        // The task's result is the position the seek reached, checked apart from position() below,
        // so a seek that reports the target but does not stay there still fails.
        const milliseconds arrived = runTask(controller->seekTo(milliseconds(target)));
        QVERIFY2(qAbs(arrived.count() - target) <= 2000, qPrintable(QString::number(arrived.count())));
        // The position stays there (the stream is paused).
        QTest::qWait(300);
        QVERIFY2(qAbs(controller->position().count() - target) <= 2000, qPrintable(QString::number(controller->position().count())));
        QCOMPARE(server.refused, 0);
    }

    // The refusal ends the open as soon as the backend gives the stream up, not at the time limit.
    void streamWithoutCookieFails_data()
    {
        QTest::addColumn<TestBackend>("backend");
        QTest::addColumn<QString>("failure");
        // Only the start of the text is given, as it is compared with startsWith; what libmpv adds
        // after the colon is left open.
        QTest::newRow("libmpv") << TestBackend::libmpv << QStringLiteral("libmpv could not load the video stream: ");
        QTest::newRow("platform") << TestBackend::platform << QStringLiteral("PlatformVideoPlayerError: Forbidden (HTTP 403)");
    }
    void streamWithoutCookieFails()
    {
        QFETCH(TestBackend, backend);
        QFETCH(QString, failure);
        GuardedHlsServer server(shortStream(), kGuardedStreamHeaders);
        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend)); // the real 20-s limit
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        // Stays null if the open succeeds, so the check further down tests the pointer before it
        // compares the type.
        const std::type_info *type = nullptr;
        QElapsedTimer clock;
        clock.start();
        const QString text = failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server, false), true), &type);
        // Half of the 20-second limit: an open that merely ran into its time limit cannot pass,
        // whatever its text says.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(text.startsWith(failure), qPrintable(text));
        QVERIFY(type && *type == typeid(VideoStateError));
        QVERIFY(!controller->isReady());
        QVERIFY(server.refused > 0);
        // Not even the playlist was handed out, so the failure comes from the refusal and not from
        // a stream that broke off later.
        QCOMPARE(server.served, 0);
        QStringList published;
        // as_const keeps the loop from detaching, and so copying, the spy's list.
        for (const QList<QVariant> &args : std::as_const(errors))
            published << args.value(0).toString();
        // The backend's own report of the refusal reaches the error stream, then the open failure.
        QVERIFY2(published.join('\n').toLower().contains(QStringLiteral("403")), qPrintable(published.join('\n')));
        // The open's failure has to be the final entry. Calling last() is allowed here because the
        // check above already fails when the list is empty.
        QCOMPARE(published.last(), text);
    }

    void headerWithLineBreakIsRefused_data()
    {
        QTest::addColumn<TestBackend>("backend");
        QTest::addColumn<QString>("field");
        for (const auto &[name, backend] : {std::pair{"libmpv", TestBackend::libmpv}, std::pair{"platform", TestBackend::platform}}) {
            // Each backend is tried with each field, since a line break in any of the three would
            // start a new header line in the request.
            for (const char *field : {"referer", "user agent", "cookie value"})
                QTest::addRow("%s %s", name, field) << backend << QString::fromLatin1(field);
        }
    }
    void headerWithLineBreakIsRefused()
    {
        QFETCH(TestBackend, backend);
        GuardedHlsServer server(shortStream(), kGuardedStreamHeaders);
        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend));
        QFETCH(QString, field);
        auto headers = guardedStreamHeaders(server);
        // Exactly one field is spoiled per row and the others keep their good values, so the error
        // can only come from that field. The user agent has a bare line feed, the other two a
        // carriage return and line feed, so both forms have to be caught.
        if (field == QLatin1String("referer"))
            headers.referer = QStringLiteral("http://127.0.0.1/\r\nX-Evil: 1");
        else if (field == QLatin1String("user agent"))
            headers.userAgent = QStringLiteral("Z\nX-Evil: 1");
        else
            headers.cookies.first().setValue("a\r\nX-Evil: 1");
        const std::type_info *type = nullptr;
        failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), headers, true), &type);
        QVERIFY(type && *type == typeid(VideoArgumentError));
        // Neither served nor refused: the header has to be rejected before any request leaves, not
        // by the server's answer.
        QCOMPARE(server.served + server.refused, 0);
    }

    void usedAfterDispose_data() { addBackendRows(); }
    void usedAfterDispose()
    {
        QFETCH(TestBackend, backend);
        GuardedHlsServer server(shortStream(), kGuardedStreamHeaders);
        std::unique_ptr<AdaptiveVideoController> controller(quietVideoController(backend));
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        // Dispose while an open is still waiting for the stream.
        auto opening = controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true);
        // The open has not been awaited yet, so it has to be ended by dispose itself, with the
        // same text as calls made afterwards. Otherwise its caller would wait for a stream nobody
        // is loading.
        controller->dispose();
        const QString disposed = QStringLiteral("Video controller is already disposed.");
        QCOMPARE(failureText(std::move(opening)), disposed);
        // A second dispose has to be harmless, as an owner may dispose a controller that was
        // already disposed.
        controller->dispose();
        QCOMPARE(failureText(controller->play()), disposed);
        QCOMPARE(failureText(controller->pause()), disposed);
        QCOMPARE(failureText(controller->stop()), disposed);
        QCOMPARE(failureText(controller->seekTo(1000ms)), disposed);
        QCOMPARE(failureText(controller->setSpeed(1.5)), disposed);
        QCOMPARE(failureText(controller->setVolume(20)), disposed);
        // The disposed state is checked before what the backend supports: the platform controller
        // would otherwise answer that extra volume is unsupported.
        QCOMPARE(failureText(controller->setExtraVolume(true)), disposed);
        // Switching extra volume off succeeds on a platform controller with nothing open, but
        // after dispose it has to fail like the other calls.
        QCOMPARE(failureText(controller->setExtraVolume(false)), disposed);
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true)), disposed);
        QVERIFY(controller->isDisposed());
        QVERIFY(!controller->isReady());
        QVERIFY(!controller->isPlaying());
        QCOMPARE(errors.count(), 0); // the error stream is closed
        // Runs the event loop while the disposed controller still exists, so that callbacks left
        // over from the abandoned open arrive within the test.
        QTest::qWait(300);
    }

    void deletedWhileSeeking_data() { addBackendRows(); }
    void deletedWhileSeeking()
    {
        QFETCH(TestBackend, backend);
        GuardedHlsServer server(shortStream(), kGuardedStreamHeaders);
        // A plain pointer, because the test itself deletes the controller while a task is still
        // pending.
        auto *controller = quietVideoController(backend);
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), false)), QString());
        // The target lies beyond the 60-second stream and the task is deliberately not awaited
        // before the delete.
        auto seeking = controller->seekTo(100'000ms);
        delete controller;
        // The task outlives its controller, so the destructor has to finish it with the disposed
        // error; a task left pending would never return here.
        QCOMPARE(failureText(std::move(seeking)), QStringLiteral("Video controller is already disposed."));
    }
};

// Runs on a QCoreApplication: the tasks, signals and QTRY checks get their event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestVideoControllers)
#include "tst_video_controllers.moc"
