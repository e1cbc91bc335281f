// What only the platform controller (GStreamer) does: extra volume refused, its speed and volume,
// a second open replacing the first, and how it meets bad streams and a broken installation.
#include "playback/guarded_hls_server.h"
#include "playback/quiet_video_controller.h"
#include "support/failure_text.h"
#include "support/test_env.h"

#include "backend/user_messages.h"
#include "playback/video/video_controller_error.h"
#include "playback/video/gstreamer/gst_runtime.h"
#include "playback/video/video_frame_feed.h"

#include <QSignalSpy>
#include <QtTest>
#include <gst/gst.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<PlatformVideoController> quietPlatform(milliseconds readyLimit = 20s)
{
    return std::unique_ptr<PlatformVideoController>(
        static_cast<PlatformVideoController *>(quietVideoController(TestBackend::platform, readyLimit)));
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.value(0).toString();
    return out;
}

// Takes an element out of GStreamer's registry, as if its plug-in were not installed.
void uninstallElement(const char *name)
{
    prepareGstRuntime();
    if (GstPluginFeature *feature = gst_registry_find_feature(gst_registry_get(), name, GST_TYPE_ELEMENT_FACTORY)) {
        // Its plug-in loaded first: loading it later (the runtime loads the stream's plug-ins ahead)
        // would register the element again.
        if (GstPluginFeature *loaded = gst_plugin_feature_load(feature))
            gst_object_unref(loaded);
        gst_registry_remove_feature(gst_registry_get(), feature);
        gst_object_unref(feature);
    }
}

// Takes every video decoder of the given caps out of the registry.
void uninstallVideoDecoders(const char *caps)
{
    prepareGstRuntime();
    GList *decoders = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO, GST_RANK_NONE);
    GstCaps *wanted = gst_caps_from_string(caps);
    GList *matching = gst_element_factory_list_filter(decoders, wanted, GST_PAD_SINK, FALSE);
    for (GList *item = matching; item; item = item->next)
        uninstallElement(GST_OBJECT_NAME(item->data));
    gst_plugin_feature_list_free(matching);
    gst_plugin_feature_list_free(decoders);
    gst_caps_unref(wanted);
}

} // namespace

class TestPlatformVideoController : public QObject
{
    Q_OBJECT

private slots:
    void extraVolumeIsRefusedSpeedAndVolumeApply()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto controller = quietPlatform();
        QVERIFY(!controller->supportsExtraVolume());
        // Switching it off never fails, even before anything is open.
        QCOMPARE(failureText(controller->setExtraVolume(false)), QString());
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true)), QString());

        const std::type_info *type = nullptr;
        QVERIFY(failureText(controller->setExtraVolume(true), &type).contains(QStringLiteral("unsupported")));
        QVERIFY(*type == typeid(VideoUnsupportedError));
        QVERIFY(!controller->extraVolume());
        QCOMPARE(failureText(controller->setExtraVolume(false)), QString());

        QSignalSpy volumes(controller.get(), &AdaptiveVideoController::volumeChanged);
        QCOMPARE(failureText(controller->setVolume(50)), QString());
        QCOMPARE(failureText(controller->setVolume(50)), QString());
        QCOMPARE(volumes.count(), 1);
        QCOMPARE(failureText(controller->setVolume(100.5), &type), QStringLiteral("Must be between 0.0 and 100.0."));
        QVERIFY(*type == typeid(VideoRangeError));
        QCOMPARE(controller->volume(), 50.0);

        // Twice the speed: the position runs ahead of the wall clock.
        QTRY_VERIFY_WITH_TIMEOUT(controller->position() > 500ms, 10000);
        QCOMPARE(failureText(controller->setSpeed(2.0)), QString());
        QCOMPARE(controller->speed(), 2.0);
        const milliseconds before = controller->position();
        QTest::qWait(2000);
        QVERIFY2(controller->position() - before > 2800ms, qPrintable(QString::number((controller->position() - before).count())));

        QCOMPARE(failureText(controller->stop()), QString());
        QCOMPARE(controller->speed(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isPlaying(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(controller->position() < 1000ms, 5000);
    }

    void secondOpenReplacesTheFirst()
    {
        GuardedHlsServer first(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        GuardedHlsServer second(testMediaDir() + QStringLiteral("/long"), kGuardedStreamHeaders);
        auto controller = quietPlatform();
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        auto opening = controller->open(QUrl(first.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(first), true);
        QCOMPARE(failureText(controller->open(QUrl(second.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(second), false)), QString());
        QCOMPARE(failureText(std::move(opening)), QStringLiteral("Another video was opened meanwhile."));
        QVERIFY(controller->isReady());
        QVERIFY2(qAbs(controller->duration().count() - 600'000) < 1000, qPrintable(QString::number(controller->duration().count())));
        QVERIFY2(errors.isEmpty(), qPrintable(texts(errors).join('\n')));
    }

    void badStreams_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<int>("refuseSegmentsFrom");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("failure");
        QTest::newRow("playlist 404") << QStringLiteral("missing.m3u8") << -1 << false
                                      << QStringLiteral("PlatformVideoPlayerError: Not Found (HTTP 404)");
        QTest::newRow("no duration ever") << QStringLiteral("index.m3u8") << -1 << true
                                          << QStringLiteral("Video output did not render its first frame within 0:00:03.000000.");
    }
    void badStreams()
    {
        QFETCH(QString, playlist);
        QFETCH(int, refuseSegmentsFrom);
        QFETCH(bool, live);
        QFETCH(QString, failure);
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        server.refuseSegmentsFrom = refuseSegmentsFrom;
        server.live = live;
        auto controller = quietPlatform(3s);
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        QCOMPARE(failureText(controller->open(QUrl(server.url(playlist)), guardedStreamHeaders(server), true)), failure);
        QVERIFY(!controller->isReady());
        QCOMPARE(texts(errors).value(texts(errors).size() - 1), failure);
    }

    void segmentsRefusedHalfwayEndPlayback()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        server.refuseSegmentsFrom = 2; // from 8 s on
        auto controller = quietPlatform();
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 20000);
        const QString text = errors.first().value(0).toString();
        QVERIFY2(text.contains(QStringLiteral("403")), qPrintable(text));
        // The player page acts on it: it takes the text for a lost stream and sends the student to sign in.
        QVERIFY(isStreamLossError(text));
        QVERIFY(needsSignInAgainText(userMessageForText(text)) || needsSignInAgainText(text));
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isPlaying(), 5000);
        QVERIFY(controller->position() < 12000ms);
    }

    // The player ends at the end of the stream, quietly, and can still be used; seeking back at
    // once, while the end is still on its way, plays on from there too.
    void seekPastTheEnd_data()
    {
        QTest::addColumn<bool>("waitForTheEnd");
        QTest::newRow("after the end") << true;
        QTest::newRow("at once") << false;
    }
    void seekPastTheEnd()
    {
        QFETCH(bool, waitForTheEnd);
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto controller = quietPlatform();
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true)), QString());
        QCOMPARE(failureText(controller->seekTo(100'000ms)), QString());
        if (waitForTheEnd) {
            QTRY_VERIFY_WITH_TIMEOUT(!controller->isPlaying() && controller->position() >= controller->duration(), 10000);
            QCOMPARE(controller->position(), controller->duration());
        }
        QCOMPARE(texts(errors), QStringList());
        QCOMPARE(failureText(controller->seekTo(30'000ms)), QString());
        QCOMPARE(failureText(controller->play()), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(controller->isPlaying() && controller->position() > 30'500ms,
                                  qPrintable(QStringLiteral("playing %1 at %2 ms").arg(controller->isPlaying()).arg(controller->position().count())), 10000);
        QTest::qWait(1000);
        QVERIFY(controller->isPlaying());
        QCOMPARE(texts(errors), QStringList());
    }

    // The playlist and all 15 segments of a video come over one kept connection: each segment's
    // body is read to its length, so the connection is free for the next request.
    void aWholeVideoTakesOneConnection()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto controller = quietPlatform();
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true)), QString());
        QCOMPARE(failureText(controller->setSpeed(2.0)), QString());
        QTRY_VERIFY2_WITH_TIMEOUT(server.served == 16, qPrintable(QString::number(server.served)), 60000);
        QCOMPARE(server.refused, 0);
        QCOMPARE(server.connections, 1);
    }

    // Paused, the picture still follows the stream: the first frame shows once the open is
    // ready, and a seek shows the frame it reached, without playing.
    void pictureShowsWhilePaused()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto controller = quietPlatform();
        VideoFrameFeed *frames = controller->videoFrames();
        QVERIFY(frames);
        QCOMPARE(failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), false)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!frames->latestFrame().isNull(), 5000);
        const QImage first = frames->latestFrame();
        QCOMPARE(first.size(), QSize(640, 360));

        QSignalSpy shown(frames, &VideoFrameFeed::frameReady);
        QCOMPARE(failureText(controller->seekTo(30'000ms)), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
        QVERIFY(frames->latestFrame() != first);
        QVERIFY(!controller->isPlaying());
    }

    // Last: these take elements out of this process's registry for good.
    void missingDecoderIsNamedWhilePlaying()
    {
        uninstallVideoDecoders("video/x-h264");
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kGuardedStreamHeaders);
        auto controller = quietPlatform(5s);
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        const QString failure = failureText(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), guardedStreamHeaders(server), true));
        const QString published = texts(errors).join('\n');
        QVERIFY2(published.contains(QStringLiteral("H.264")), qPrintable(published + QStringLiteral(" / ") + failure));
        QVERIFY2(isUnsupportedPlayerText(published), qPrintable(published));
        // Sound alone still plays, or the open fails naming the decoder: never a crash or a hang.
        if (!failure.isEmpty())
            QVERIFY2(failure.contains(QStringLiteral("H.264")), qPrintable(failure));
    }

    void missingHlsDemuxerIsNamedAtOpen()
    {
        uninstallElement("hlsdemux");
        auto controller = quietPlatform();
        QSignalSpy errors(controller.get(), &AdaptiveVideoController::errorOccurred);
        const std::type_info *type = nullptr;
        const QString text = failureText(controller->open(QUrl(QStringLiteral("http://127.0.0.1:1/index.m3u8")), StreamHeaders{}, true), &type);
        QCOMPARE(text, QStringLiteral("MissingPluginException: GStreamer element hlsdemux is missing (Debian package gstreamer1.0-plugins-bad)"));
        QVERIFY(type && *type == typeid(VideoUnsupportedError));
        QCOMPARE(texts(errors), QStringList{text});
        QVERIFY(isUnsupportedPlayerText(text));
        QCOMPARE(userMessageForText(text), userMessageForText(QStringLiteral("MissingPluginException")));
    }
};

QTEST_GUILESS_MAIN(TestPlatformVideoController)
#include "tst_platform_video_controller.moc"
