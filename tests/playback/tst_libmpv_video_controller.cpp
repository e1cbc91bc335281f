// The libmpv controller against real libmpv (no display, no sound) playing a real HLS stream
// from a loopback server that refuses requests without the stream headers.
#include "support/test_env.h"
#include "guarded_hls_server.h"
#include "run_task.h"

#include "playback/libmpv_backend.h"
#include "playback/libmpv_video_controller.h"
#include "playback/video_controller_error.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Used on both sides: the server demands these headers and streamHeaders() builds the controller's
// set from them, so the two can't drift apart.
const QMap<QByteArray, QByteArray> kRequired{
    {"Cookie", "PHPSESSID=abc123; tono=t1"},
    {"Referer", "http://127.0.0.1/"},
    {"User-Agent", "Mozilla/5.0 ZXRMobile/1.0"},
};

// Without the cookie the other two headers stay correct, so a refusal by the server can be put
// down to the cookie alone.
AdaptiveVideoController::Headers streamHeaders(bool withCookie = true)
{
    AdaptiveVideoController::Headers headers;
    for (auto it = kRequired.cbegin(); it != kRequired.cend(); ++it) {
        if (withCookie || it.key() != "Cookie")
            headers.insert(QString::fromLatin1(it.key()), QString::fromLatin1(it.value()));
    }
    return headers;
}

// The "null" outputs let libmpv run its playback without a window or a sound device.
LibmpvVideoController::Options quietOptions()
{
    LibmpvVideoController::Options options;
    options.videoOutput = "null";
    options.audioOutput = "null";
    return options;
}

// Runs a controller operation to its end; returns the failure's text ("" on success) and its type.
template<class T>
QString failureOf(QCoro::Task<T> task, const std::type_info **type = nullptr)
{
    const auto outcome = runTask(std::move(task));
    // The placeholder matches neither the empty text of a success nor an expected error, so a task
    // that hangs fails the comparison. The type is left untouched in that case, which is why some
    // callers check the pointer before using it.
    if (!outcome.done)
        return QStringLiteral("(still running)");
    if (type)
        *type = outcome.errorType;
    return outcome.error;
}

} // namespace

// The order of the tests counts: Qt Test runs the slots as declared, and the backend's
// initialisation is state shared by the whole process. The test that needs it absent must stay
// above initializeOnce(), and the tests that play a stream must stay below it.
class TestLibmpvVideoController : public QObject
{
    Q_OBJECT

private slots:
    // Opening must fail because the backend is missing and not because of the address; the checks
    // on type and text tell the two apart.
    void withoutInitialisationFailsAsUnsupported()
    {
        LibmpvVideoController controller(quietOptions());
        const std::type_info *type = nullptr;
        const QString text = failureOf(controller.open(QUrl(QStringLiteral("http://127.0.0.1:1/x.m3u8")), {}, true), &type);
        QVERIFY(type && *type == typeid(VideoUnsupportedError));
        QVERIFY2(text.contains(QStringLiteral("not initialized")), qPrintable(text));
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

        QCOMPARE(failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), true)), QString());
        QVERIFY(controller.isReady());
        // The stream lasts about 60 seconds; a second of deviation is allowed because the reported
        // duration need not be exact.
        QVERIFY2(qAbs(controller.duration().count() - 60000) < 1000, qPrintable(QString::number(controller.duration().count())));
        QCOMPARE(controller.speed(), 1.0);
        QCOMPARE(controller.volumeMax(), 150.0);
        // Playback may have started before open() returned. The spy then waits in vain for a new
        // signal, and isPlaying() decides.
        QVERIFY(playing.wait(5000) || controller.isPlaying());
        // Play into the second segment so that segment requests are made too.
        QTRY_VERIFY_WITH_TIMEOUT(controller.position() > 4500ms, 15000);
        // Three is the least that the playlist and two segments require. Together with no
        // refusals, this shows that the headers went along with the segment requests as well as
        // the playlist.
        QVERIFY(server.served >= 3);
        QCOMPARE(server.refused, 0);
        QCOMPARE(errors.count(), 0);

        QCOMPARE(failureOf(controller.pause()), QString());
        // The playing state may change later than pause() completes, so it is polled instead of
        // read once.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPlaying(), 5000);
    }

    // The targets cover a position inside a segment, one on a segment boundary, and one two
    // seconds before the end of the one-minute stream.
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
        QCOMPARE(failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        const auto seek = runTask(controller.seekTo(milliseconds(target)));
        QCOMPARE(seek.error, QString());
        // A missing result becomes -1 ms, which lies more than 2000 ms from even the smallest
        // target, 8000, and so fails the next check.
        const milliseconds arrived = seek.value.value_or(-1ms);
        QVERIFY2(qAbs(arrived.count() - target) <= 2000, qPrintable(QString::number(arrived.count())));
        // The position the controller reports afterwards is checked apart from the value the seek
        // returned. For 30'500 both may lie between 28'500 and 32'500.
        QVERIFY(qAbs(controller.position().count() - target) <= 2000);
    }

    void seekFailures()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto options = quietOptions();
        // Keeps the wait for the unreachable target short. The limit also appears in the error
        // text: 1500 ms reads 0:00:01.500000, and the target of 100'000 ms reads 0:01:40.000000.
        options.seekLimit = 1500ms;
        LibmpvVideoController controller(options);
        // Nothing has been opened yet, so the seek is refused at once instead of waiting for the
        // limit.
        QCOMPARE(failureOf(controller.seekTo(1000ms)), QStringLiteral("Cannot seek before video metadata is ready."));

        QCOMPARE(failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        const std::type_info *type = nullptr;
        QCOMPARE(failureOf(controller.seekTo(-1ms), &type), QStringLiteral("must not be negative"));
        QVERIFY(*type == typeid(VideoArgumentError));
        // libmpv stops at the last frame, more than 2 s short of the target.
        QCOMPARE(failureOf(controller.seekTo(100'000ms), &type),
                 QStringLiteral("Video did not reach 0:01:40.000000 within 0:00:01.500000."));
        QVERIFY(*type == typeid(VideoTimeoutError));
    }

    void streamWithoutCookieFails()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto options = quietOptions();
        // A refused request does not end open() by itself; this limit does. It bounds the test's
        // wait and returns as 0:00:03.000000 in the expected text.
        options.readyLimit = 3000ms;
        LibmpvVideoController controller(options);
        QSignalSpy errors(&controller, &AdaptiveVideoController::errorOccurred);
        const std::type_info *type = nullptr;
        const QString text = failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(false), true), &type);
        QCOMPARE(text, QStringLiteral("Video output did not render its first frame within 0:00:03.000000."));
        QVERIFY(*type == typeid(VideoTimeoutError));
        QVERIFY(!controller.isReady());
        QVERIFY(server.refused > 0);
        QStringList published;
        for (const QList<QVariant> &args : std::as_const(errors))
            published << args.value(0).toString();
        // libmpv's own report of the refusal reaches the error stream, then the open failure.
        QVERIFY2(published.join('\n').toLower().contains(QStringLiteral("403")), qPrintable(published.join('\n')));
        // The open failure reaches the caller and the error signal with the same text, and it is
        // the last one published.
        QCOMPARE(published.last(), text);
    }

    void headerWithLineBreakIsRefused()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        LibmpvVideoController controller(quietOptions());
        auto headers = streamHeaders();
        // insert() replaces the valid Referer. Passed on unchanged, the line break would end that
        // header and start a second one in the request.
        headers.insert(QStringLiteral("Referer"), QStringLiteral("http://127.0.0.1/\r\nX-Evil: 1"));
        const std::type_info *type = nullptr;
        failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), headers, true), &type);
        QVERIFY(type && *type == typeid(VideoArgumentError));
        // Served and refused are both zero, so the header was rejected before anything reached the
        // server.
        QCOMPARE(server.served + server.refused, 0);
    }

    void volumeAndExtraVolume()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto options = quietOptions();
        // libmpv's volume scale is cubic, so ten times the gain needs 100 times the cube root of
        // 10, about 215.4. Rounded up, that is the 216 expected below; with the default options
        // the maximum is 150.
        options.extraVolumeMultiplier = 10.0;
        LibmpvVideoController controller(options);
        QVERIFY(controller.supportsExtraVolume());
        QCOMPARE(failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        // volume-max is set from the multiplier even without extra volume.
        QCOMPARE(controller.volumeMax(), 216.0);

        QCOMPARE(failureOf(controller.setVolume(50)), QString());
        QCOMPARE(controller.volume(), 50.0);
        // A value out of range is refused, not clamped, and the previous volume of 50 stays in
        // force.
        QCOMPARE(failureOf(controller.setVolume(100.5)), QStringLiteral("Must be between 0.0 and 100.0."));
        QCOMPARE(controller.volume(), 50.0);

        QCOMPARE(failureOf(controller.setVolume(100)), QString());
        QCOMPARE(failureOf(controller.setExtraVolume(true)), QString());
        QVERIFY(controller.extraVolume());
        // Extra volume is switched on at full volume and off at zero, so leaving it must also work
        // when the volume is silent.
        QCOMPARE(failureOf(controller.setVolume(0)), QString());
        QCOMPARE(failureOf(controller.setExtraVolume(false)), QString());
        QVERIFY(!controller.extraVolume());

        QCOMPARE(failureOf(controller.setSpeed(2.0)), QString());
        QCOMPARE(controller.speed(), 2.0);
        QCOMPARE(failureOf(controller.stop()), QString());
        // stop() puts the speed back from 2.0 to 1.0 and clears the ready state, so a speed chosen
        // for one stream does not outlast it.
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
        // The task has already run up to its first wait, because QCoro tasks start when they are
        // called. Disposal must end that wait with an error instead of leaving the caller
        // suspended.
        controller.dispose();
        const QString disposed = QStringLiteral("Video controller is already disposed.");
        QCOMPARE(failureOf(std::move(opening)), disposed);
        // Disposing twice is allowed and has no further effect; the operations below fail with the
        // same text as the interrupted open.
        controller.dispose();
        QCOMPARE(failureOf(controller.play()), disposed);
        QCOMPARE(failureOf(controller.pause()), disposed);
        QCOMPARE(failureOf(controller.stop()), disposed);
        QCOMPARE(failureOf(controller.seekTo(1000ms)), disposed);
        QCOMPARE(failureOf(controller.setSpeed(1.5)), disposed);
        QCOMPARE(failureOf(controller.setVolume(20)), disposed);
        QCOMPARE(failureOf(controller.setExtraVolume(true)), disposed);
        QCOMPARE(failureOf(controller.open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), true)), disposed);
        QVERIFY(controller.isDisposed());
        QVERIFY(!controller.isReady());
        QCOMPARE(errors.count(), 0); // the error stream is closed
        // Keeps the event loop running for a moment, so that late callbacks arrive while the
        // disposed controller still exists.
        QTest::qWait(300);
    }

    // The controller is on the heap so that it can be deleted while a seek is pending. The waiting
    // task outlives it and must finish with the disposed error without touching the deleted
    // object.
    void deletedWhileSeeking()
    {
        GuardedHlsServer server(testMediaDir() + QStringLiteral("/short"), kRequired);
        auto *controller = new LibmpvVideoController(quietOptions());
        QCOMPARE(failureOf(controller->open(QUrl(server.url(QStringLiteral("index.m3u8"))), streamHeaders(), false)), QString());
        // The target lies beyond the end of the stream, so the seek can't complete before the
        // deletion.
        auto seeking = controller->seekTo(100'000ms);
        delete controller;
        QCOMPARE(failureOf(std::move(seeking)), QStringLiteral("Video controller is already disposed."));
    }
};

QTEST_GUILESS_MAIN(TestLibmpvVideoController)
#include "tst_libmpv_video_controller.moc"
