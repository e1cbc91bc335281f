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
