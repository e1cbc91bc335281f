#include "accounts/auth_flow.h"

#include "accounts_fixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A keyring daemon that takes every call and never answers, like a locked keyring that can show
// no unlock prompt. It owns the Secret Service name on a session bus of this test's own, so the
// real QtKeychain and libsecret talk to it.
class SilentKeyring : public QDBusVirtualObject
{
public:
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        message.setDelayedReply(true);
        m_unanswered.append(message);
        return true;
    }
    QString introspect(const QString &) const override { return {}; }
    qsizetype callsReceived() const { return m_unanswered.size(); }

private:
    QList<QDBusMessage> m_unanswered;
};

constexpr auto kAnswerLimit = 600ms;

} // namespace

class TestKeyringUnanswered : public QObject
{
    Q_OBJECT

    FakeService service;
    QProcess bus;
    SilentKeyring keyring;

    std::shared_ptr<SecureStore> silentStore()
    {
        return std::make_shared<KeychainSecureStore>(testKeychainService(), kAnswerLimit);
    }

    template<class Step>
    qint64 msTaken(Step step)
    {
        QElapsedTimer clock;
        clock.start();
        step();
        return clock.elapsed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.isRunning());
        // A bus of our own, set before anything in this process opens the session bus.
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        QVERIFY(bus.waitForReadyRead(10000));
        const QByteArray address = bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection connection = QDBusConnection::sessionBus();
        QVERIFY(connection.isConnected());
        QVERIFY(connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(connection.registerVirtualObject(QStringLiteral("/"), &keyring, QDBusConnection::SubPath));
    }

    void cleanupTestCase()
    {
        bus.terminate();
        bus.waitForFinished(5000);
    }

    void init() { service.control(QStringLiteral("reset")); }

    void everyAccessEndsAfterTheLimit()
    {
        auto store = silentStore();
        const qint64 readMs = msTaken([&] { QVERIFY(failureOf<SecureStoreTimeout>(store->read(QStringLiteral("k")))); });
        const qint64 writeMs = msTaken([&] { QVERIFY(failureOf<SecureStoreTimeout>(store->write(QStringLiteral("k"), QStringLiteral("v")))); });
        const qint64 removeMs = msTaken([&] { QVERIFY(failureOf<SecureStoreTimeout>(store->remove(QStringLiteral("k")))); });
        QVERIFY(keyring.callsReceived() > 0); // the requests did reach the silent daemon
        for (qint64 ms : {readMs, writeMs, removeMs}) {
            QVERIFY2(ms >= kAnswerLimit.count() - 50, qPrintable(QString::number(ms)));
            QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
        }
    }

    // Start-up with a remembered user name: the password read gets no answer. The student lands
    // on the login page with a message instead of a splash that never ends.
    void restoreEndsOnTheLoginPageWithAMessage()
    {
        AccountsFixture fixture(service, silentStore());
        fixture.preferences->setString(CredentialsStore::kUserKey, QStringLiteral("hocvien1"));
        AuthFlow flow(fixture.get<AuthService>(), fixture.get<SessionGuard>());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^CredentialsStore secure read failed: .*no answer")));
        flow.add(AppStarted{});
        QCOMPARE(flow.kind(), AuthFlow::AuthLoading);
        QTRY_COMPARE_WITH_TIMEOUT(flow.kind(), AuthFlow::Unauthenticated, 10000);
        QCOMPARE(flow.message(), AuthService::keyringUnansweredMessage());
        QVERIFY(!fixture.get<SessionGuard>()->isActive());
    }

    // Sign-in with "remember" ticked: saving the password gets no answer; the sign-in still
    // completes. Signing out afterwards completes too.
    void signInAndSignOutComplete()
    {
        AccountsFixture fixture(service, silentStore());
        AuthFlow flow(fixture.get<AuthService>(), fixture.get<SessionGuard>());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^CredentialsStore secure mirror write failed: .*no answer")));
        flow.add(SignInRequested{QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), true});
        QTRY_COMPARE_WITH_TIMEOUT(flow.kind(), AuthFlow::Authenticated, 10000);
        QCOMPARE(fixture.preferences->getString(CredentialsStore::kUserKey), std::optional<QString>(QStringLiteral("hocvien1")));

        const qint64 ms = msTaken([&] {
            flow.add(SignOutRequested{});
            QTRY_COMPARE_WITH_TIMEOUT(flow.kind(), AuthFlow::Unauthenticated, 10000);
        });
        QCOMPARE(flow.message(), QStringLiteral("Đã đăng xuất"));
        // One wait for the whole sign-out, not one per key.
        QVERIFY2(ms < 2 * kAnswerLimit.count(), qPrintable(QString::number(ms)));
        QVERIFY(!fixture.preferences->contains(CredentialsStore::kUserKey));
    }
};

QTEST_GUILESS_MAIN(TestKeyringUnanswered)
#include "tst_keyring_unanswered.moc"
