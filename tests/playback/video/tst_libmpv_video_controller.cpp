// The libmpv controller against real libmpv (no display, no sound) playing a real HLS stream
// from a loopback server that refuses requests without the stream headers.
#include "playback/guarded_hls_server.h"
#include "support/failure_text.h"
#include "support/test_env.h"

#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/video/mpv_core.h"
#include "playback/video/video_controller_error.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

const QMap<QByteArray, QByteArray> kRequired{
    {"Cookie", "PHPSESSID=abc123; tono=t1"},
    {"Referer", "http://127.0.0.1/"},
    {"User-Agent", "Mozilla/5.0 ZXRMobile/1.0"},
};

StreamHeaders streamHeaders(bool withCookie = true)
{
    StreamHeaders headers;
    for (auto it = kRequired.cbegin(); it != kRequired.cend(); ++it) {
        if (withCookie || it.key() != "Cookie")
            headers.append({QString::fromLatin1(it.key()), QString::fromLatin1(it.value())});
    }
    return headers;
}

LibmpvVideoController::Options quietOptions()
{
    LibmpvVideoController::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    return options;
}

} // namespace

class TestLibmpvVideoController : public QObject
{
    Q_OBJECT

private slots:
    void withoutInitialisationFailsAsUnsupported()
    {
        LibmpvVideoController controller(quietOptions());
        const std::type_info *type = nullptr;
        const QString text = failureText(controller.open(QUrl(QStringLiteral("http://127.0.0.1:1/x.m3u8")), {}, true), &type);
        QVERIFY(type && *type == typeid(VideoUnsupportedError));
        QVERIFY2(text.contains(QStringLiteral("not initialized")), qPrintable(text));
        // No libmpv, no amplification: the controls must not offer "Extra".
        QVERIFY(!controller.supportsExtraVolume());
    }

    void initializeOnce()
    {
        initializeLibmpvBackend();
        initializeLibmpvBackend(); // a second call does nothing
        QVERIFY(isLibmpvBackendInitialized());
    }

    void openSendsHeadersOnEveryRequest()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        LibmpvVideoController controller(quietOptions());
        QSignalSpy playing(&controller, &AdaptiveVideoController::playingChanged);
        QSignalSpy errors(&controller, &AdaptiveVideoController::errorOccurred);

        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), true)), QString());
        QVERIFY(controller.isReady());
        QVERIFY2(qAbs(controller.duration().count() - 60000) < 1000, qPrintable(QString::number(controller.duration().count())));
        QCOMPARE(controller.speed(), 1.0);
        QCOMPARE(controller.volumeMax(), 150.0);
        QVERIFY(playing.wait(5000) || controller.isPlaying());
        // Play into the second segment so that segment requests are made too.
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 4500ms, 15000);
        QVERIFY(server.served >= 3);
        QCOMPARE(server.refused, 0);
        QCOMPARE(errors.count(), 0);

        QCOMPARE(failureText(controller.pause()), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPlaying(), 5000);
    }

    void exactSeekArrives_data()
    {
        QTest::addColumn<qint64>("target");
        QTest::newRow("middle") << qint64(30'500);
        QTest::newRow("start of a segment") << qint64(8'000);
        QTest::newRow("near the end") << qint64(58'000);
    }
    void exactSeekArrives()
    {
        QFETCH(qint64, target);
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        LibmpvVideoController controller(quietOptions());
        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        const milliseconds arrived = runTask(controller.seekTo(milliseconds(target)));
        QVERIFY2(qAbs(arrived.count() - target) <= 2000, qPrintable(QString::number(arrived.count())));
        QVERIFY(qAbs(controller.position().count() - target) <= 2000);
    }

    void seekFailures()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto options = quietOptions();
        options.seekLimit = 1500ms;
        LibmpvVideoController controller(options);
        QCOMPARE(failureText(controller.seekTo(1000ms)), QStringLiteral("Cannot seek before video metadata is ready."));

        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        const std::type_info *type = nullptr;
        QCOMPARE(failureText(controller.seekTo(-1ms), &type), QStringLiteral("must not be negative"));
        QVERIFY(*type == typeid(VideoArgumentError));
        // libmpv stops at the last frame, more than 2 s short of the target.
        QCOMPARE(failureText(controller.seekTo(100'000ms), &type),
                 QStringLiteral("Video did not reach 0:01:40.000000 within 0:00:01.500000."));
        QVERIFY(*type == typeid(VideoTimeoutError));
    }

    // The refusal ends the open as soon as libmpv gives up the file, not at the time limit.
    void streamWithoutCookieFails()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        LibmpvVideoController controller(quietOptions()); // the real 20-s limit
        QSignalSpy errors(&controller, &AdaptiveVideoController::errorOccurred);
        const std::type_info *type = nullptr;
        QElapsedTimer clock;
        clock.start();
        const QString text = failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(false), true), &type);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(text.startsWith(QStringLiteral("libmpv could not load the video stream: ")), qPrintable(text));
        QVERIFY(*type == typeid(VideoStateError));
        QVERIFY(controller.supportsExtraVolume());
        QVERIFY(!controller.isReady());
        QVERIFY(server.refused > 0);
        QStringList published;
        for (const QList<QVariant> &args : std::as_const(errors))
            published << args.value(0).toString();
        // libmpv's own report of the refusal reaches the error stream, then the open failure.
        QVERIFY2(published.join('\n').toLower().contains(QStringLiteral("403")), qPrintable(published.join('\n')));
        QCOMPARE(published.last(), text);
    }

    // On the OpenGL path the picture needs a render context from the video item. One that never
    // comes fails the open within the one limit, rather than playing sound without a picture.
    void renderContextThatNeverComesFailsTheOpen()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto options = quietOptions();
        options.readyLimit = 1500ms;
        LibmpvVideoController controller(options);
        controller.core()->expectRenderContext(true);
        QSignalSpy errors(&controller, &AdaptiveVideoController::errorOccurred);
        const std::type_info *type = nullptr;
        const QString text = failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), true), &type);
        QCOMPARE(text, QStringLiteral("Video output did not render its first frame within 0:00:01.500000."));
        QVERIFY(type && *type == typeid(VideoTimeoutError));
        QVERIFY(!controller.isReady());
        QCOMPARE(server.served, 0); // nothing was loaded without a picture
        QCOMPARE(errors.count(), 1);
    }

    void headerWithLineBreakIsRefused()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        LibmpvVideoController controller(quietOptions());
        auto headers = streamHeaders();
        for (auto &[name, value] : headers) {
            if (name == QStringLiteral("Referer"))
                value = QStringLiteral("http://127.0.0.1/\r\nX-Evil: 1");
        }
        const std::type_info *type = nullptr;
        failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), headers, true), &type);
        QVERIFY(type && *type == typeid(VideoArgumentError));
        QCOMPARE(server.served + server.refused, 0);
    }

    void volumeAndExtraVolume()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto options = quietOptions();
        options.extraVolumeMultiplier = 10.0;
        LibmpvVideoController controller(options);
        QVERIFY(controller.supportsExtraVolume());
        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        // volume-max is set from the multiplier even without extra volume.
        QCOMPARE(controller.volumeMax(), 216.0);

        QCOMPARE(failureText(controller.setVolume(50)), QString());
        QCOMPARE(controller.volume(), 50.0);
        QCOMPARE(failureText(controller.setVolume(100.5)), QStringLiteral("Must be between 0.0 and 100.0."));
        QCOMPARE(controller.volume(), 50.0);

        QCOMPARE(failureText(controller.setVolume(100)), QString());
        QCOMPARE(failureText(controller.setExtraVolume(true)), QString());
        QVERIFY(controller.extraVolume());
        QCOMPARE(failureText(controller.setVolume(0)), QString());
        QCOMPARE(failureText(controller.setExtraVolume(false)), QString());
        QVERIFY(!controller.extraVolume());

        QCOMPARE(failureText(controller.setSpeed(2.0)), QString());
        QCOMPARE(controller.speed(), 2.0);
        QCOMPARE(failureText(controller.stop()), QString());
        QCOMPARE(controller.speed(), 1.0);
        QVERIFY(!controller.isReady());
    }

    void usedAfterDispose()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        LibmpvVideoController controller(quietOptions());
        QSignalSpy errors(&controller, &AdaptiveVideoController::errorOccurred);
        // Dispose while an open is still waiting for the stream.
        auto opening = controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), true);
        controller.dispose();
        const QString disposed = QStringLiteral("Video controller is already disposed.");
        QCOMPARE(failureText(std::move(opening)), disposed);
        controller.dispose();
        QCOMPARE(failureText(controller.play()), disposed);
        QCOMPARE(failureText(controller.pause()), disposed);
        QCOMPARE(failureText(controller.stop()), disposed);
        QCOMPARE(failureText(controller.seekTo(1000ms)), disposed);
        QCOMPARE(failureText(controller.setSpeed(1.5)), disposed);
        QCOMPARE(failureText(controller.setVolume(20)), disposed);
        QCOMPARE(failureText(controller.setExtraVolume(true)), disposed);
        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), true)), disposed);
        QVERIFY(controller.isDisposed());
        QVERIFY(!controller.isReady());
        QCOMPARE(errors.count(), 0); // the error stream is closed
        QTest::qWait(300);
    }

    void deletedWhileSeeking()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto *controller = new LibmpvVideoController(quietOptions());
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        auto seeking = controller->seekTo(100'000ms);
        delete controller;
        QCOMPARE(failureText(std::move(seeking)), QStringLiteral("Video controller is already disposed."));
    }
};

QTEST_GUILESS_MAIN(TestLibmpvVideoController)
#include "tst_libmpv_video_controller.moc"
