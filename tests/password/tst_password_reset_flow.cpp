/*
 * Drives the reset page's state holder through its steps against a fake service, and the countdown
 * controller on its own. A call on the flow marks it busy at once and finishes later in the event
 * loop, so the tests call, wait with settle and then compare the whole state value. The fake
 * service is shared by all tests and brought back to its start before each one. The countdown
 * tests need no service: most call tick themselves, and one lets the timer run.
 */
#include "password/reset/password_reset_flow.h"
#include "password/reset/password_reset_service.h"
#include "password/reset/reset_countdown_controller.h"

#include "accounts/refusing_secure_store.h"
#include "password_fixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Already in normalised form, so it can be compared with what the flow reports after a differently
// typed address.
const QString kEmail = QStringLiteral("hocvien1@zxrstudy.example");

// Waits until the flow settles (not busy) or reaches the done state.
bool settle(PasswordResetFlow &flow)
{
    // qWaitFor runs the event loop while it polls, which lets the pending request go on. It gives
    // false after 15 seconds, so callers wrap it in QVERIFY.
    return QTest::qWaitFor([&] { return !flow.busy(); }, 15000);
}

} // namespace

// The reset page's state holder against the fake service, and the code step's countdowns.
class TestPasswordResetFlow : public QObject
{
    Q_OBJECT

    FakeService service;

    QString codeFor(const QString &email) { return sentResetCode(service, email); }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }
    void init()
    {
        // Without this, the request counts below would include the requests of earlier tests.
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    void walksThroughTheThreeStepsAndEndsWithTheEmail()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        PasswordResetFlow flow(fixture.get<PasswordResetService>());
        QCOMPARE(flow.state(), PasswordResetState(EmailStep{}));
        // Attached after the initial state, so it counts changes only. The five calls below each
        // give a busy state and an outcome, ten in all.
        QSignalSpy changes(&flow, &PasswordResetFlow::stateChanged);

        flow.sendCode(QStringLiteral(" HocVien1@zxrstudy.example "));
        // The busy state is there before sendCode returns, so it can be compared without running
        // the event loop.
        QCOMPARE(flow.state(), PasswordResetState(EmailStep{std::nullopt, true}));
        QVERIFY(settle(flow));
        QCOMPARE(flow.state(), PasswordResetState(CodeStep{kEmail, 300, 60, 1, std::nullopt, false}));

        // Six letters pass the input check. The refusal adds only its message: address, times and
        // issue number stay, so the user can try again on the same code.
        flow.verifyCode(QStringLiteral("ZZZZZZ"));
        QVERIFY(flow.busy());
        QVERIFY(settle(flow));
        QCOMPARE(flow.state(), PasswordResetState(CodeStep{kEmail, 300, 60, 1, QStringLiteral("Mã xác thực không hợp lệ"), false}));

        flow.verifyCode(codeFor(kEmail).toLower());
        QVERIFY(settle(flow));
        QCOMPARE(flow.kind(), PasswordResetFlow::NewPasswordStep);
        QCOMPARE(flow.email(), kEmail);

        // Both passwords are long enough, so only the confirmation can fail. The request count of
        // zero shows that the flow finds this without asking the service.
        flow.submitNewPassword(QStringLiteral("moi-mat-khau"), QStringLiteral("moi-mat-khau-2"));
        QVERIFY(settle(flow));
        QCOMPARE(flow.errorMessage(), QStringLiteral("Mật khẩu xác nhận không khớp"));
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/password-reset/password")).size(), 0);

        flow.submitNewPassword(QStringLiteral("moi-mat-khau"), QStringLiteral("moi-mat-khau"));
        QVERIFY(QTest::qWaitFor([&] { return flow.kind() == PasswordResetFlow::ResetDone; }, 15000));
        QCOMPARE(flow.state(), PasswordResetState(ResetDone{kEmail}));
        // Every emitted state differed from the one before.
        QCOMPARE(changes.size(), 10);
    }

    void emailStepShowsTheCheckOrTheRefusal_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("faultKind");
        QTest::addColumn<QString>("message");

        // An empty faultKind leaves the service working, so this row's message comes from the
        // address check alone.
        QTest::newRow("bad address") << "hocvien1" << "" << "Nhập địa chỉ email hợp lệ";
        QTest::newRow("service down") << kEmail << "down" << "Hệ thống đang có sự cố. Vui lòng thử lại sau";
        QTest::newRow("html answer") << kEmail << "html" << "Hệ thống đang có sự cố. Vui lòng thử lại sau";
    }

    void emailStepShowsTheCheckOrTheRefusal()
    {
        QFETCH(QString, email);
        QFETCH(QString, faultKind);
        QFETCH(QString, message);
        if (!faultKind.isEmpty())
            service.control(QStringLiteral("fault"), {{"path", "/ostrevan/api/password-reset/code"}, {"kind", faultKind}});
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        PasswordResetFlow flow(fixture.get<PasswordResetService>());
        flow.sendCode(email);
        QVERIFY(settle(flow));
        QCOMPARE(flow.state(), PasswordResetState(EmailStep{message, false}));
    }

    void resendGivesANewIssueAndAFailedOneKeepsIt()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        PasswordResetFlow flow(fixture.get<PasswordResetService>());
        flow.sendCode(kEmail);
        QVERIFY(settle(flow));
        // Read before the resend, since the service hands out only the latest code.
        const QString firstCode = codeFor(kEmail);

        flow.resendCode();
        QVERIFY(flow.busy());
        // Ignored while busy: only one more code request goes out.
        flow.resendCode();
        // This code was right until the resend, so a request would have gone out had the flow not
        // been busy. The count of zero verify requests below proves that it was dropped.
        flow.verifyCode(firstCode);
        QVERIFY(settle(flow));
        QCOMPARE(flow.issue(), 2);
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/password-reset/code")).size(), 2);
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/password-reset/verify")).size(), 0);

        // A refused resend keeps issue 2 and its times. The countdown controller restarts only on
        // a new issue number, so the running countdowns are not disturbed by the message.
        service.control(QStringLiteral("reset-code"), {{"email", kEmail}, {"rateLimit", true}});
        flow.resendCode();
        QVERIFY(settle(flow));
        QCOMPARE(flow.state(),
                 PasswordResetState(CodeStep{kEmail, 300, 60, 2, QStringLiteral("Vui lòng chờ trước khi gửi lại mã"), false}));
    }

    void eventsOfOtherStepsAreIgnored()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        PasswordResetFlow flow(fixture.get<PasswordResetService>());
        QSignalSpy changes(&flow, &PasswordResetFlow::stateChanged);
        // The flow is still at the e-mail step, and these three calls belong to later ones. They
        // must cause neither a signal nor a request.
        flow.resendCode();
        flow.verifyCode(QStringLiteral("ABCDEF"));
        flow.submitNewPassword(QStringLiteral("abcdef"), QStringLiteral("abcdef"));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(service.requestLog().size(), 0);
    }

    void closingThePageMidRequestIsHarmless()
    {
        // The answer comes after 500 ms, but the flow is deleted before the event loop has run at
        // all. The 900 ms wait lets the late answer arrive while the fixture still lives; a
        // continuation that touched the deleted flow would show here. The test has no check of its
        // own: reaching the end is the result.
        service.control(QStringLiteral("fault"), {{"path", "/ostrevan/api/password-reset/code"}, {"kind", "slow"}, {"delayMs", 500}});
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto *flow = new PasswordResetFlow(fixture.get<PasswordResetService>());
        flow->sendCode(kEmail);
        delete flow;
        QTest::qWait(900);
    }

    void countdownTexts_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("resend");

        // Minutes are not capped and there is no hour part: 299 is 4 * 60 + 59, and 6000 gives
        // 100:00. At 0 both texts change to another wording.
        QTest::newRow("299") << 299 << "Mã hết hạn sau 04:59" << "Gửi lại sau 299s";
        QTest::newRow("3600") << 3600 << "Mã hết hạn sau 60:00" << "Gửi lại sau 3600s";
        QTest::newRow("60") << 60 << "Mã hết hạn sau 01:00" << "Gửi lại sau 60s";
        QTest::newRow("1") << 1 << "Mã hết hạn sau 00:01" << "Gửi lại sau 1s";
        QTest::newRow("0") << 0 << "Mã đã hết hạn. Hãy gửi lại mã mới." << "Gửi lại mã";
        QTest::newRow("6000") << 6000 << "Mã hết hạn sau 100:00" << "Gửi lại sau 6000s";
    }

    void countdownTexts()
    {
        QFETCH(int, seconds);
        QTEST(ResetCountdownController::expiryLine(seconds), "expiry");
        QTEST(ResetCountdownController::resendLabel(seconds), "resend");
    }

    void countdownsRunIndependentlyPerIssue()
    {
        ResetCountdownController countdown;
        QVERIFY(countdown.follow(1, 300, 60));
        QVERIFY(countdown.running());
        QVERIFY(!countdown.canResend());
        // Ticks are made by hand, and as no event loop runs here the timer cannot add its own.
        // After 59 of them 60 - 59 = 1 second is left; the next one allows a resend and leaves 300
        // - 60 = 240 for the expiry, shown as 04:00.
        for (int i = 0; i < 59; ++i)
            countdown.tick();
        QCOMPARE(countdown.resendText(), QStringLiteral("Gửi lại sau 1s"));
        countdown.tick();
        QVERIFY(countdown.canResend());
        QCOMPARE(countdown.resendText(), QStringLiteral("Gửi lại mã"));
        QCOMPARE(countdown.expiryText(), QStringLiteral("Mã hết hạn sau 04:00"));

        // The same code again (busy, a message): nothing restarts.
        QVERIFY(!countdown.follow(1, 300, 60));
        QCOMPARE(countdown.expiryLeft(), 240);
        // A new code restarts both.
        QVERIFY(countdown.follow(2, 120, 30));
        QCOMPARE(countdown.expiryLeft(), 120);
        QCOMPARE(countdown.resendLeft(), 30);
    }

    void expiredCodeAndStoppedTimer()
    {
        ResetCountdownController countdown;
        // An expiry of 0 is expired from the start, yet the resend wait still has to run down.
        countdown.follow(1, 0, 2);
        QVERIFY(countdown.expired());
        QCOMPARE(countdown.expiryText(), QStringLiteral("Mã đã hết hạn. Hãy gửi lại mã mới."));
        countdown.tick();
        countdown.tick();
        QVERIFY(countdown.canResend());
        QVERIFY(countdown.running());
        // The second tick brings the last countdown to 0 with the timer still on. It takes one
        // more tick, which finds both at 0, to stop it.
        countdown.tick();
        QVERIFY(!countdown.running());
    }

    void timerTicksOnItsOwn()
    {
        ResetCountdownController countdown;
        // Ten milliseconds stand for a second, so the test ends quickly. The resend wait runs out
        // first and must stay at 0, not go negative, while the expiry counts on.
        countdown.setInterval(10);
        countdown.follow(7, 3, 2);
        QTRY_VERIFY_WITH_TIMEOUT(!countdown.running(), 5000);
        QCOMPARE(countdown.expiryLeft(), 0);
        QCOMPARE(countdown.resendLeft(), 0);
    }

    void codeFieldFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        QTest::newRow("hyphen and blank dropped") << "AB-1 2c" << "AB12c";
        QTest::newRow("ten letters keep six") << "abcdefghij" << "abcdef";
        // Characters are dropped before the cut to six. Cutting first would keep only "1b2c" of
        // these eight.
        QTest::newRow("non-ASCII letters dropped") << QStringLiteral("ăâ1b2c3d") << "1b2c3d";
        QTest::newRow("empty") << "" << "";
    }

    void codeFieldFilter()
    {
        QFETCH(QString, typed);
        // The filter works on text alone, so a flow without a service is enough.
        PasswordResetFlow flow;
        QTEST(flow.filterCode(typed), "kept");
    }
};

// Requests and timers need an application with an event loop, but no display.
QTEST_GUILESS_MAIN(TestPasswordResetFlow)
#include "tst_password_reset_flow.moc"
