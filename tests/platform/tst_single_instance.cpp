// One running copy per data folder, on the real session bus of the test run: a second start in
// the same folder asks the first to come forward; another folder runs on its own; a lock left
// by a dead process is taken over.
#include "platform/single_instance.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The process id keeps test runs that share a bus apart. Within a run all tests use this one id,
// so what separates two copies is the data folder.
const QString kId = QStringLiteral("vn.ostrevan.zxrstudy.test%1").arg(QCoreApplication::applicationPid());

// Each copy needs a connection of its own to be a separate client on the bus; sessionBus() is one
// per process. Qt returns the existing connection for a name already in use, so the names must
// differ.
QDBusConnection connection(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // A skip here skips the whole class, including the test that needs no bus.
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (the suite runner provides one)");
    }

    void secondStartRaisesTheFirst()
    {
        QTemporaryDir data;
        SingleInstance first(data.path(), kId, connection("first"));
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QSignalSpy raised(&first, &SingleInstance::activationRequested);

        SingleInstance second(data.path(), kId, connection("second"));
        QCOMPARE(second.claim(), SingleInstance::Claim::AlreadyRunning);
        QVERIFY(second.runningCopyAnswered());
        // Checked without waiting: the request must have reached the first copy by the time the
        // second's claim() returns.
        QCOMPARE(raised.size(), 1);
    }

    void otherDataFolderRunsOnItsOwn()
    {
        QTemporaryDir one, other;
        SingleInstance first(one.path(), kId, connection("one"));
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        SingleInstance second(other.path(), kId, connection("other"));
        QCOMPARE(second.claim(), SingleInstance::Claim::First);
    }

    void freedAfterTheFirstEnds()
    {
        QTemporaryDir data;
        {
            // The inner block destroys the first copy, which has to give up both the lock and its
            // place on the bus.
            SingleInstance first(data.path(), kId, connection("before"));
            QCOMPARE(first.claim(), SingleInstance::Claim::First);
        }
        SingleInstance next(data.path(), kId, connection("after"));
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
        // And it answers on the bus in its turn.
        SingleInstance third(data.path(), kId, connection("third"));
        QSignalSpy raised(&next, &SingleInstance::activationRequested);
        QCOMPARE(third.claim(), SingleInstance::Claim::AlreadyRunning);
        QCOMPARE(raised.size(), 1);
    }

    void lockOfACrashedCopyIsTakenOver()
    {
        QTemporaryDir data;
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        // QProcess reports 0 once its process has ended, and the fixed number is then written
        // instead.
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        QFile lock(data.path() + "/instance.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Process id, application name and host name on a line each, as QLockFile lays them out. A
        // process id means something only together with its host.
        lock.write(QByteArray::number(deadPid) + "\nzxrstudy\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Closing flushes the text to disk before claim() reads it.
        lock.close();
        SingleInstance next(data.path(), kId, connection("survivor"));
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
    }

    void withoutABusTheLockStillDecides()
    {
        QTemporaryDir data;
        // No socket exists at this address, so the connection object is there but stays
        // unconnected.
        const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), "none");
        QVERIFY(!none.isConnected());
        SingleInstance first(data.path(), kId, none);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        SingleInstance second(data.path(), kId, none);
        QCOMPARE(second.claim(), SingleInstance::Claim::AlreadyRunning);
        // The lock file shows that another copy runs, but without a bus nobody can be asked to
        // come forward.
        QVERIFY(!second.runningCopyAnswered());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
