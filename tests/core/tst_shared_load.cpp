#include "core/app_error.h"
#include "core/shared_load.h"

#include <QCoroTimer>
#include <QtTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

struct Outcome {
    bool done = false;
    QString value;
    QString error;
};

QCoro::Task<> request(SharedLoad<QString> &load, Outcome &outcome)
{
    try {
        outcome.value = co_await load.get();
    } catch (const std::exception &e) {
        outcome.error = errorText(e);
    }
    outcome.done = true;
}

// A value that counts its live copies, to see when the kept one goes away.
struct Tracked {
    static inline int live = 0;
    int id = 0;
    explicit Tracked(int i) : id(i) { ++live; }
    Tracked(const Tracked &o) : id(o.id) { ++live; }
    Tracked(Tracked &&o) noexcept : id(o.id) { ++live; }
    Tracked &operator=(const Tracked &) = default;
    ~Tracked() { --live; }
};

QCoro::Task<> requestTracked(SharedLoad<Tracked> &load, int &seen)
{
    const Tracked value = co_await load.get();
    seen = value.id;
}

} // namespace

class TestSharedLoad : public QObject
{
    Q_OBJECT

private slots:
    // The loader fails on its first run and gives "ready" afterwards; each run takes a little while,
    // so requests made meanwhile overlap with it.
    void concurrentRequestsShareOneLoadAndAFailureIsRetried()
    {
        int runs = 0;
        SharedLoad<QString> load([&runs]() -> QCoro::Task<QString> {
            const int run = ++runs;
            co_await QCoro::sleepFor(20ms);
            if (run == 1)
                throw AppError(QStringLiteral("storage unreadable"));
            co_return QStringLiteral("ready");
        });

        Outcome first, second, third;
        request(load, first);
        request(load, second);
        request(load, third);
        QCOMPARE(runs, 1);
        QTRY_VERIFY(first.done && second.done && third.done);
        QCOMPARE(runs, 1);
        for (const Outcome *o : {&first, &second, &third})
            QCOMPARE(o->error, QStringLiteral("storage unreadable"));
        QVERIFY(!load.isLoaded());

        // The failed load was forgotten: the next request starts a new one.
        Outcome fourth, fifth;
        request(load, fourth);
        request(load, fifth);
        QTRY_VERIFY(fourth.done && fifth.done);
        QCOMPARE(runs, 2);
        QCOMPARE(fourth.value, QStringLiteral("ready"));
        QCOMPARE(fifth.value, QStringLiteral("ready"));
        QVERIFY(fourth.error.isEmpty() && fifth.error.isEmpty());
        QVERIFY(load.isLoaded());

        // A success is kept: later requests do not load again.
        Outcome sixth;
        request(load, sixth);
        QVERIFY(sixth.done);
        QCOMPARE(sixth.value, QStringLiteral("ready"));
        QCOMPARE(runs, 2);
    }

    // Requests that wait hold the shared run exactly once each: releasing it once too often
    // freed the run, and with it the kept value, while the load was still in use.
    void waitersKeepTheRunAliveUntilTheyAreDone()
    {
        Tracked::live = 0;
        {
            SharedLoad<Tracked> load([]() -> QCoro::Task<Tracked> {
                co_await QCoro::sleepFor(10ms);
                co_return Tracked(7);
            });
            int a = 0, b = 0, c = 0;
            requestTracked(load, a);
            requestTracked(load, b);
            requestTracked(load, c);
            QTRY_VERIFY(a && b && c);
            QCOMPARE(a + b + c, 21);
            QVERIFY(load.isLoaded());
            QCOMPARE(Tracked::live, 1); // the kept value, and nothing else
            int d = 0;
            requestTracked(load, d);
            QCOMPARE(d, 7);
        }
        QCOMPARE(Tracked::live, 0);
    }

    void loaderThatFinishesWithoutWaiting()
    {
        int runs = 0;
        SharedLoad<QString> load([&runs]() -> QCoro::Task<QString> {
            if (++runs == 1)
                throw AppError(QStringLiteral("first"));
            co_return QStringLiteral("seven");
        });
        Outcome a, b;
        request(load, a);
        QVERIFY(a.done);
        QCOMPARE(a.error, QStringLiteral("first"));
        request(load, b);
        QVERIFY(b.done);
        QCOMPARE(b.value, QStringLiteral("seven"));
        Outcome c;
        request(load, c);
        QCOMPARE(c.value, QStringLiteral("seven"));
        QCOMPARE(runs, 2);
    }
};

QTEST_GUILESS_MAIN(TestSharedLoad)
#include "tst_shared_load.moc"
