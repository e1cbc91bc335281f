// What only the libmpv controller does, against real libmpv (no display, no sound) playing a real
// HLS stream from a loopback server that refuses requests without the stream headers. What both
// backends do alike is in tst_video_controllers.
#include "playback/guarded_hls_server.h"
#include "support/failure_text.h"
#include "support/test_env.h"

#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/video/mpv_core.h"
#include "playback/video/video_controller_error.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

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

    void seekFailures()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto options = quietOptions();
        options.seekLimit = 1500ms;
        LibmpvVideoController controller(options);
        QCOMPARE(failureText(controller.seekTo(1000ms)), QStringLiteral("Cannot seek before video metadata is ready."));

        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), false)), QString());
        QCOMPARE(controller.volumeMax(), 150.0);
        const std::type_info *type = nullptr;
        QCOMPARE(failureText(controller.seekTo(-1ms), &type), QStringLiteral("must not be negative"));
        QVERIFY(*type == typeid(VideoArgumentError));
        // libmpv stops at the last frame, more than 2 s short of the target.
        QCOMPARE(failureText(controller.seekTo(100'000ms), &type),
                 QStringLiteral("Video did not reach 0:01:40.000000 within 0:00:01.500000."));
        QVERIFY(*type == typeid(VideoTimeoutError));
    }

    // On the OpenGL path the picture needs a render context from the video item. One that never
    // comes fails the open within the one limit, rather than playing sound without a picture.
    void renderContextThatNeverComesFailsTheOpen()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto options = quietOptions();
        options.readyLimit = 1500ms;
        LibmpvVideoController controller(options);
        controller.core()->expectRenderContext(true);
        QSignalSpy errors(&controller, &AdaptiveVideoController::errorOccurred);
        const std::type_info *type = nullptr;
        const QString text = failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true), &type);
        QCOMPARE(text, QStringLiteral("Video output did not render its first frame within 0:00:01.500000."));
        QVERIFY(type && *type == typeid(VideoTimeoutError));
        QVERIFY(!controller.isReady());
        QCOMPARE(server.served, 0); // nothing was loaded without a picture
        QCOMPARE(errors.count(), 1);
    }

    void volumeAndExtraVolume()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto options = quietOptions();
        options.extraVolumeMultiplier = 10.0;
        LibmpvVideoController controller(options);
        QVERIFY(controller.supportsExtraVolume());
        QCOMPARE(failureText(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), false)), QString());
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
};

QTEST_GUILESS_MAIN(TestLibmpvVideoController)
#include "tst_libmpv_video_controller.moc"
