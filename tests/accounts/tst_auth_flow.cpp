/*
 * Runs the sign-in state machine against the fake service, with remembered credentials kept in a
 * real keychain. Each test builds a Setup, sends events such as appStarted(), signIn() or
 * acknowledgeKick() to the flow, and compares the states that StateLog recorded. Most results
 * arrive asynchronously, so the QTRY macros keep the event loop running until the expected
 * sequence appears. The service is reset before each test, and Setup clears the stored credentials
 * when it goes away.
 */
#include "accounts/auth_flow.h"
#include "accounts/login_controller.h"
#include "backend/session_kicked_error.h"

#include "accounts_fixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A readable form of a state, for comparing whole transition sequences.
QString describe(const AuthState &state)
{
    if (std::holds_alternative<AuthInitial>(state))
        return QStringLiteral("Initial");
    if (std::holds_alternative<AuthLoading>(state))
        return QStringLiteral("Loading");
    if (auto s = std::get_if<Authenticated>(&state))
        return QStringLiteral("Authenticated(%1)").arg(s->session.idUser);
    if (auto s = std::get_if<SessionKicked>(&state))
        return QStringLiteral("Kicked(%1)").arg(s->message);
    // std::get throws if the variant holds anything else, so a new kind of state needs its own
    // branch above this line.
    const auto &u = std::get<Unauthenticated>(state);
    // Without a message there are no brackets, which keeps a missing message distinct from an
    // empty one, "Unauthenticated()".
    return u.message ? QStringLiteral("Unauthenticated(%1)").arg(*u.message) : QStringLiteral("Unauthenticated");
}

// Every published state of a flow, in order.
class StateLog : public QObject
{
public:
    explicit StateLog(AuthFlow &flow)
    {
        // The signal carries no state, so the slot reads it from the flow. That gives the right
        // entry because the slot runs directly during the emit, before the flow can move on.
        connect(&flow, &AuthFlow::stateChanged, this, [this, &flow] { states << describe(flow.state()); });
    }
    QStringList states;
};

} // namespace

class TestAuthFlow : public QObject
{
    Q_OBJECT

    FakeService service;

    struct Setup {
        // The short guard interval lets a kick be noticed well within the 1500 ms the tests wait
        // for it: five ticks of 300 ms fit.
        explicit Setup(const FakeService &service, std::chrono::milliseconds guardInterval = std::chrono::milliseconds(300))
            : fixture(service, std::make_shared<KeychainSecureStore>(testKeychainService()), guardInterval),
              flow(fixture.get<AuthService>(), fixture.get<SessionGuard>()),
              log(flow)
        {
        }
        // Keychain entries outlive the objects that wrote them, and a leftover pair could make a
        // later appStarted() sign in unexpectedly. The destructor body runs before the members are
        // destroyed, so the fixture is still usable here.
        ~Setup() { runTask(fixture.get<CredentialsStore>()->clear()); }

        std::optional<RememberedCredentials> remembered() { return runTask(fixture.get<CredentialsStore>()->read()); }

        // The order of these members matters. The flow takes its services from the fixture and the
        // log connects to the flow, so they must be built in this order; destruction then runs in
        // reverse.
        AccountsFixture fixture;
        AuthFlow flow;
        StateLog log;
    };

    const QString kicked = kickedMessage();

private slots:
    void initTestCase()
    {
        QVERIFY(service.isRunning());
        // Without a session bus the keychain cannot be reached. Skipping in initTestCase() skips
        // the whole class, so the tests do not fail one by one.
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs the session bus with a keyring (scripts/lib/run-suite)");
    }
    // Runs before each test and each data row, so a fault or kick set up by one does not carry
    // over to the next.
    void init() { service.control(QStringLiteral("reset")); }

    void appStartedWithoutRememberedCredentials()
    {
        Setup s(service);
        // Left over from an earlier run: a stored session and a web cookie.
        runTask(s.fixture.get<SessionStore>()->save(UserSession{QStringLiteral("101")}));
        s.fixture.jar->insertCookies({QNetworkCookie("PHPSESSID", "old")}, QUrl(service.webBase() + "/"));

        QCOMPARE(s.flow.kind(), AuthFlow::AuthInitial);
        s.flow.add(AppStarted{});
        QCOMPARE(s.flow.kind(), AuthFlow::AuthLoading); // handled at once, not queued
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // argument separators.
        QTRY_COMPARE(s.log.states, (QStringList{"Loading", "Unauthenticated"}));
        QCOMPARE(s.flow.message(), QString());
        // The leftovers must already be gone when Unauthenticated is published, because these
        // checks run right after it without waiting.
        QCOMPARE(s.fixture.get<SessionStore>()->read(), std::nullopt);
        QVERIFY(s.fixture.jar->cookiesFor(QUrl(service.webBase() + "/")).isEmpty());
        QVERIFY(!s.fixture.get<SessionGuard>()->isActive());
    }

    void appStartedWithRememberedCredentialsSignsInAgain()
    {
        Setup s(service);
        runTask(s.fixture.get<CredentialsStore>()->save(QStringLiteral("hocvien1"), QStringLiteral("matkhau123")));
        QSignalSpy changes(&s.flow, &AuthFlow::stateChanged);
        s.flow.appStarted();
        // The session comes from a fresh login with the stored pair; nothing was put into the
        // session store beforehand.
        QTRY_COMPARE(s.log.states, (QStringList{"Loading", "Authenticated(101)"}));
        QCOMPARE(changes.size(), 2);
        QCOMPARE(s.flow.session().value(QStringLiteral("idUser")).toString(), QStringLiteral("101"));
        QCOMPARE(s.flow.session().value(QStringLiteral("userName")).toString(), QStringLiteral("hocvien1"));
        QVERIFY(s.fixture.get<SessionGuard>()->isActive());
        QVERIFY(s.remembered().has_value());
    }

    void appStartedWithRejectedCredentialsKeepsThem()
    {
        Setup s(service);
        runTask(s.fixture.get<CredentialsStore>()->save(QStringLiteral("hocvien1"), QStringLiteral("doi-roi")));
        s.flow.appStarted();
        QTRY_COMPARE(s.log.states, (QStringList{"Loading", "Unauthenticated(Sai tên đăng nhập hoặc mật khẩu)"}));
        // A rejected password is not erased at startup, although the user does get to see the
        // rejection message.
        QCOMPARE(s.remembered()->password, QStringLiteral("doi-roi"));
        QVERIFY(!s.fixture.get<SessionGuard>()->isActive());
    }

    void appStartedWithoutNetworkShowsTheLoginPageWithoutMessage()
    {
        // This test uses its own service, because stopping the shared one would break the tests
        // that follow. It is declared before the Setup, so it also outlives it.
        FakeService down;
        Setup s(down);
        runTask(s.fixture.get<CredentialsStore>()->save(QStringLiteral("hocvien1"), QStringLiteral("matkhau123")));
        down.stop();
        s.flow.appStarted();
        // A connection failure at startup ends without a message. The same kind of failure after
        // signIn() is reported to the user, as the "server error" row below shows.
        QTRY_COMPARE(s.log.states, (QStringList{"Loading", "Unauthenticated"}));
        QVERIFY(s.remembered().has_value());
    }

    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        // Spaces around the typed user name do not prevent the sign-in.
        QTest::newRow("success") << " hocvien1 " << "matkhau123" << "" << "Authenticated(101)";
        QTest::newRow("wrong password") << "hocvien1" << "sai" << "" << "Unauthenticated(Sai tên đăng nhập hoặc mật khẩu)";
        QTest::newRow("locked") << "khoa" << "matkhau789" << ""
                                << "Unauthenticated(Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại.)";
        // The bracket is left open on purpose: only the beginning of the error text is fixed, and
        // signInOutcomes() compares with startsWith().
        QTest::newRow("server error") << "hocvien1" << "matkhau123" << "status"
                                      << "Unauthenticated(Đăng nhập thất bại: TransportError";
    }

    void signInOutcomes()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(QString, fault);
        QFETCH(QString, result);
        Setup s(service);
        // Only the "server error" row names a fault; it makes the login endpoint answer with
        // status 503.
        if (!fault.isEmpty())
            service.control("fault", {{"path", "/ostrevan/api/users/login"}, {"kind", fault}, {"status", 503}});
        s.flow.signIn(userName, password, false);
        // Loading is set before signIn() returns, so the caller sees it without the event loop
        // having to run.
        QCOMPARE(s.flow.kind(), AuthFlow::AuthLoading);
        QTRY_COMPARE(s.log.states.size(), 2);
        QCOMPARE(s.log.states.first(), QStringLiteral("Loading"));
        QVERIFY2(s.log.states.last().startsWith(result), qPrintable(s.log.states.last()));
        // The guard must run exactly when the user is signed in, so the same comparison covers
        // success and every failure.
        QCOMPARE(s.fixture.get<SessionGuard>()->isActive(), s.flow.kind() == AuthFlow::Authenticated);
    }

    void signOutForgetsRememberedCredentials()
    {
        Setup s(service);
        s.flow.signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), true);
        QTRY_COMPARE(s.flow.kind(), AuthFlow::Authenticated);
        QVERIFY(s.remembered().has_value());
        // Drops the sign-in states so that the comparison below covers the sign-out alone.
        s.log.states.clear();

        s.flow.signOut();
        // The guard is already stopped when signOut() returns, before the asynchronous part has
        // finished.
        QVERIFY(!s.fixture.get<SessionGuard>()->isActive());
        QTRY_COMPARE(s.log.states, (QStringList{"Loading", "Unauthenticated(Đã đăng xuất)"}));
        QCOMPARE(s.flow.message(), QStringLiteral("Đã đăng xuất"));
        // Signing out removes the remembered pair, whereas a kick leaves it in place, as the next
        // test checks.
        QCOMPARE(s.remembered(), std::nullopt);
        QCOMPARE(s.fixture.get<SessionStore>()->read(), std::nullopt);
    }

    void kickThenAcknowledgeKeepsRememberedCredentials()
    {
        Setup s(service);
        s.flow.signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), true);
        QTRY_COMPARE(s.flow.kind(), AuthFlow::Authenticated);
        s.log.states.clear();

        // Signed in on another device: the guard notices within one tick.
        service.control("kick", {{"userName", "hocvien1"}});
        // A kick leads straight from Authenticated to Kicked, with no Loading in between.
        QTRY_COMPARE_WITH_TIMEOUT(s.log.states, QStringList{"Kicked(" + kicked + ")"}, 1500);
        QCOMPARE(s.flow.message(), kicked);
        QVERIFY(s.flow.session().isEmpty());
        QVERIFY(!s.fixture.get<SessionGuard>()->isActive());

        // Acknowledging clears the stored session and returns to the login page without a message.
        // The remembered pair survives, so the user can sign in again with it.
        s.flow.acknowledgeKick();
        QTRY_COMPARE(s.log.states, (QStringList{"Kicked(" + kicked + ")", "Unauthenticated"}));
        QCOMPARE(s.remembered(), std::optional<RememberedCredentials>({QStringLiteral("hocvien1"), QStringLiteral("matkhau123")}));
        QCOMPARE(s.fixture.get<SessionStore>()->read(), std::nullopt);
    }

    void equalStatesAreNotPublishedAgain()
    {
        Setup s(service);
        s.flow.kickDetected(QStringLiteral("x"));
        // States are compared together with their contents. The second "x" equals the current
        // state and is dropped, while "y" differs only in its message and is published.
        s.flow.kickDetected(QStringLiteral("x"));
        s.flow.add(KickDetected{QStringLiteral("y")});
        QCOMPARE(s.log.states, (QStringList{"Kicked(x)", "Kicked(y)"}));
        s.flow.acknowledgeKick();
        QTRY_COMPARE(s.log.states.size(), 3);
        s.flow.acknowledgeKick();
        // Nothing is expected to happen here, so there is no condition to wait for. The fixed
        // pause gives a wrongly repeated state time to show up in the log.
        QTest::qWait(200);
        QCOMPARE(s.log.states, (QStringList{"Kicked(x)", "Kicked(y)", "Unauthenticated"}));
    }

    void closedFlowIgnoresTheGuard()
    {
        Setup s(service);
        s.flow.signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), false);
        QTRY_COMPARE(s.flow.kind(), AuthFlow::Authenticated);
        s.flow.close();
        service.control("kick", {{"userName", "hocvien1"}});
        // Checked straight after the kick, the state would still be Authenticated even for an open
        // flow. Waiting until the guard is inactive makes the comparison below meaningful.
        QTRY_VERIFY_WITH_TIMEOUT(!s.fixture.get<SessionGuard>()->isActive(), 1500);
        QCOMPARE(s.flow.kind(), AuthFlow::Authenticated);
    }

    void loginPageGetsRememberedCredentialsOnce()
    {
        Setup s(service);
        runTask(s.fixture.get<CredentialsStore>()->save(QStringLiteral("hocvien2"), QStringLiteral(" matkhau456")));
        LoginController page;
        QSignalSpy filled(&page, &LoginController::rememberedCredentials);
        page.start();
        // The second start() must not lead to another announcement, which would fill the form
        // again over what the user has typed.
        page.start();
        QTRY_VERIFY(page.rememberedLoaded());
        QCOMPARE(filled.size(), 1);
        QCOMPARE(filled.first().at(0).toString(), QStringLiteral("hocvien2"));
        // The leading space has to survive the trip through the keychain, since it is part of the
        // password.
        QCOMPARE(filled.first().at(1).toString(), QStringLiteral(" matkhau456"));

        runTask(s.fixture.get<CredentialsStore>()->clear());
        LoginController empty;
        QSignalSpy none(&empty, &LoginController::rememberedCredentials);
        empty.start();
        // rememberedLoaded() also turns true when nothing was stored. It marks the end of the
        // read, not that credentials were found, so the signal count is checked only after it.
        QTRY_VERIFY(empty.rememberedLoaded());
        QCOMPARE(none.size(), 0);
    }

    void loginPageGoneBeforeTheAnswerIsHarmless()
    {
        Setup s(service);
        auto *page = new LoginController;
        page->start();
        // The page is destroyed while its read of the credentials may still be under way. The
        // pause then lets the answer arrive with no page left to receive it; the test passes if
        // the process survives.
        delete page;
        QTest::qWait(200);
    }
};

QTEST_GUILESS_MAIN(TestAuthFlow)
#include "tst_auth_flow.moc"
