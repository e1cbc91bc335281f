// The seek decision with an injected clock, and the chain that keeps seeks from overlapping.
#include "playback/scripted_video_controller.h"

#include "playback/player/playback_policy.h"
#include "playback/player/seek_chain.h"

#include <QCoroTask>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

// The policy half passes the last time, the current time and the seek count as plain arguments, so
// the edges can be tested to the microsecond without waiting. The chain half runs real coroutines
// on the event loop against a scripted controller.
class TestSeekPolicy : public QObject
{
    Q_OBJECT

private slots:
    void decision_data()
    {
        QTest::addColumn<int>("maxSeekCount");
        QTest::addColumn<int>("seekCount");
        QTest::addColumn<qint64>("sinceLastUs"); // -1: no seek yet
        QTest::addColumn<int>("reason");
        const int none = int(SeekDenyReason::none), atCap = int(SeekDenyReason::atCap),
                  tooSoon = int(SeekDenyReason::tooSoon);
        QTest::newRow("first seek") << 200 << 0 << qint64(-1) << none;
        QTest::newRow("399 ms after") << 200 << 1 << qint64(399000) << tooSoon;
        QTest::newRow("399.999 ms after") << 200 << 1 << qint64(399999) << tooSoon;
        QTest::newRow("exactly 400 ms") << 200 << 1 << qint64(400000) << none;
        QTest::newRow("401 ms after") << 200 << 1 << qint64(401000) << none;
        // The last seek lies 5 ms in the future here, so the elapsed time is negative and counts
        // as less than 400 ms.
        QTest::newRow("clock went back") << 200 << 1 << qint64(-5000) << tooSoon;
        QTest::newRow("199th done") << 200 << 199 << qint64(1000000) << none;
        QTest::newRow("200 used") << 200 << 200 << qint64(1000000) << atCap;
        // Both refusals apply, as 1 ms is also under 400 ms, so this row fixes the order: the cap
        // is tested first.
        QTest::newRow("cap wins over too soon") << 200 << 200 << qint64(1000) << atCap;
        // With a cap of 0 the count starts at the cap, so even a first seek is refused.
        QTest::newRow("no seeks at all") << 0 << 0 << qint64(-1) << atCap;
    }
    void decision()
    {
        QFETCH(int, maxSeekCount);
        QFETCH(int, seekCount);
        QFETCH(qint64, sinceLastUs);
        QFETCH(int, reason);
        const PlaybackPolicy policy{maxSeekCount, 400ms};
        const PlaybackPolicy::Clock::time_point now{seconds(1'800'000'000)};
        std::optional<PlaybackPolicy::Clock::time_point> last;
        // The value -1 leaves `last` empty, so a seek 1 µs in the future cannot be written as a
        // row. The cast is needed because a clock with ticks coarser than a microsecond does not
        // convert implicitly.
        if (sinceLastUs != -1)
            last = now - duration_cast<PlaybackPolicy::Clock::duration>(microseconds(sinceLastUs));
        QCOMPARE(int(policy.decideSeek(last, now, seekCount)), reason);
    }

    // Refused requests do not move the last time: 399 ms refused, 401 ms after the first allowed.
    void refusedRequestsKeepTheLastTime()
    {
        const PlaybackPolicy policy{200, 400ms};
        const PlaybackPolicy::Clock::time_point first{seconds(1'800'000'000)};
        QCOMPARE(policy.decideSeek(std::nullopt, first, 0), SeekDenyReason::none);
        QCOMPARE(policy.decideSeek(first, first + 399ms, 1), SeekDenyReason::tooSoon);
        // Had the refusal at 399 ms become the last time, only 2 ms would have passed here and the
        // answer would be tooSoon.
        QCOMPARE(policy.decideSeek(first, first + 401ms, 1), SeekDenyReason::none);
    }

    void chainNeverOverlapsAndSurvivesFailures()
    {
        ScriptedVideoController controller;
        // The delay makes each seek suspend. Without it every seek would finish inside its own
        // call and an overlap could not show.
        controller.seekDelay = 20ms;
        SeekChain chain;
        QStringList outcomes;
        auto run = [&](milliseconds target, bool fail) -> QCoro::Task<> {
            try {
                controller.failSeeks = fail;
                const auto at = co_await chain.seek(&controller, target);
                outcomes << QString::number(at.count());
            } catch (const std::exception &) {
                outcomes << QStringLiteral("failed");
            }
        };
        // QCoro tasks start at once and run to their first suspension, so all three requests are
        // made before the event loop turns.
        auto a = run(1000ms, false);
        auto b = run(2000ms, false);
        auto c = run(3000ms, false);
        QCoro::waitFor(chain.idle());
        QVERIFY(chain.isIdle());
        // A peak of 1 proves that the second and third seeks waited, and the call log proves that
        // they kept their order.
        QCOMPARE(controller.maxSeeksInFlight, 1);
        QCOMPARE(controller.calls, QStringList({"seek 1000", "seek 2000", "seek 3000"}));
        QCOMPARE(outcomes, QStringList({"1000", "2000", "3000"}));

        controller.seekDelay = 0ms;
        controller.failSeeks = true;
        outcomes.clear();
        QString failure;
        // The exception is caught inside the lambda, so waitFor sees a task that ends normally.
        // The temporary closure lives until the whole statement ends, which keeps its captured
        // references valid during the wait.
        QCoro::waitFor([&]() -> QCoro::Task<> {
            try {
                co_await chain.seek(&controller, 4000ms);
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        }());
        QVERIFY(!failure.isEmpty());
        controller.failSeeks = false;
        // A failed seek must leave the chain usable: this one has to reach the controller and
        // return its target.
        QCOMPARE(QCoro::waitFor(chain.seek(&controller, 5000ms)), 5000ms);
    }
};

QTEST_GUILESS_MAIN(TestSeekPolicy)
#include "tst_seek_policy.moc"
