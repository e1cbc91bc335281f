/*
 * Checks how a course's view counts become the text of a card, and how a ProfileFlow moves between
 * loading, loaded, failed and session-ended states against a FakeService. The card test needs no
 * sign-in and builds its input by hand. The flow tests each build a fixture, sign in, start a load
 * and wait for it to settle before looking at the result. They share one service, which is put
 * back to its starting state between tests, so faults and kicks set by one test are not meant to
 * reach the next.
 */
#include "accounts/auth_service.h"
#include "password/profile/profile_course_card.h"
#include "password/profile/profile_flow.h"
#include "backend/session_kicked_error.h"
#include "courses/catalogue/course_service.h"

#include "accounts/refusing_secure_store.h"
#include "password_fixture.h"

#include <QSignalSpy>
#include <QtTest>

// The profile page's state holder and its course cards.
class TestProfileFlow : public QObject
{
    Q_OBJECT

    FakeService service;

    // The sign-in runs to its end first, and the flow is given the same AuthService that was
    // signed in, so its loads start with a session.
    std::unique_ptr<ProfileFlow> signedInFlow(PasswordFixture &fixture)
    {
        auto auth = fixture.get<AuthService>();
        runTask(auth->signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), false));
        return std::make_unique<ProfileFlow>(fixture.get<CourseService>(), auth);
    }

    // True means only that loading has ended, by success, failure or a lost session, so callers
    // compare kind() afterwards; false means 15 seconds passed. On a reload this relies on
    // loadProfile() setting ProfileLoading before it returns, or the old state would end the wait
    // at once.
    static bool loaded(ProfileFlow &flow)
    {
        return QTest::qWaitFor([&] { return flow.kind() != ProfileFlow::ProfileLoading; }, 15000);
    }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }
    // Qt Test calls this before every test function and every data row.
    void init()
    {
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    void courseCards_data()
    {
        QTest::addColumn<int>("granted");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("grantedText");
        QTest::addColumn<QString>("usedText");
        QTest::addColumn<QString>("leftText");

        // Used is granted minus left, 10 - 3 = 7, and the percentage is taken of granted.
        QTest::newRow("10 granted, 3 left") << 10 << 3 << "10" << "7 (70%)" << "3";
        // The dashes need both counts to be zero; with 0 granted and 4 left, below, the card shows
        // zeros instead.
        QTest::newRow("nothing granted or left") << 0 << 0 << "—" << "—" << "—";
        // 3 - 5 would be -2, so used stops at 0.
        QTest::newRow("more left than granted") << 3 << 5 << "3" << "0 (0%)" << "5";
        QTest::newRow("only views left") << 0 << 4 << "0" << "0 (0%)" << "4";
        QTest::newRow("two thirds rounds up") << 3 << 1 << "3" << "2 (67%)" << "1";
        // 1 of 8 is 12.5%, shown as 13%.
        QTest::newRow("half rounds away from zero") << 8 << 7 << "8" << "1 (13%)" << "7";
        QTest::newRow("all used") << 5 << 0 << "5" << "5 (100%)" << "0";
        // 4 - (-2) gives 6 used, which would be 150%; only the percentage is capped, not the
        // count.
        QTest::newRow("negative left") << 4 << -2 << "4" << "6 (100%)" << "-2";
    }

    void courseCards()
    {
        QFETCH(int, granted);
        QFETCH(int, left);
        CourseItem course;
        course.name = QStringLiteral("Lập trình C++ cơ bản");
        course.viewsGranted = granted;
        course.viewsLeft = left;
        const ProfileCourseCard card = ProfileCourseCard::of(course);
        // Upper-casing has to cover the accented Vietnamese letters too.
        QCOMPARE(card.name, QStringLiteral("LẬP TRÌNH C++ CƠ BẢN"));
        QTEST(card.granted, "grantedText");
        QTEST(card.used, "usedText");
        QTEST(card.left, "leftText");
    }

    void loadsTheOwnedCourses()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto flow = signedInFlow(fixture);
        flow->loadProfile(QStringLiteral("101"));
        QCOMPARE(flow->kind(), ProfileFlow::ProfileLoading);
        QVERIFY(loaded(*flow));
        QCOMPARE(flow->kind(), ProfileFlow::ProfileLoaded);
        const QList<ProfileCourseCard> &cards = flow->courses()->cards();
        // QCOMPARE leaves the test on a mismatch, so the indexing below is reached only with four
        // cards.
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards[0].granted, QStringLiteral("10"));
        QCOMPARE(cards[0].used, QStringLiteral("3 (30%)"));
        QVERIFY(cards[2].paused);
    }

    void sessionEndedElsewhereAndFailedLoads()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto flow = signedInFlow(fixture);
        // With times at 1 the fault answers a single request with 503, which lets the retry below
        // succeed.
        service.control(QStringLiteral("fault"), {{"path", "/ostrevan/api/courses/users/"}, {"kind", "status"}, {"status", 503}, {"times", 1}});
        flow->loadProfile(QStringLiteral("101"));
        QVERIFY(loaded(*flow));
        QCOMPARE(flow->kind(), ProfileFlow::ProfileLoadFailed);
        QVERIFY(!flow->message().isEmpty());

        // "Thử lại" sends the same event again.
        flow->loadProfile(QStringLiteral("101"));
        QVERIFY(loaded(*flow));
        QCOMPARE(flow->kind(), ProfileFlow::ProfileLoaded);

        // The kick comes after a good load, so the next load must end as ProfileSessionEnded and
        // not as an ordinary failure.
        service.control(QStringLiteral("kick"), {{"idUser", "101"}});
        flow->loadProfile(QStringLiteral("101"));
        QVERIFY(loaded(*flow));
        QCOMPARE(flow->kind(), ProfileFlow::ProfileSessionEnded);
        QCOMPARE(flow->message(), SessionKickedError().message());
    }

    void changePasswordReportsEachOutcome()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto flow = signedInFlow(fixture);
        // Not loaded yet: ignored.
        flow->changePassword(QStringLiteral("101"), QStringLiteral("matkhau123"), QStringLiteral("moi-mat-khau"),
                             QStringLiteral("moi-mat-khau"), QStringLiteral("hocvien1"));
        QCOMPARE(flow->kind(), ProfileFlow::ProfileLoading);
        flow->loadProfile(QStringLiteral("101"));
        QVERIFY(loaded(*flow));

        flow->changePassword(QStringLiteral("101"), QStringLiteral("sai"), QStringLiteral("moi-mat-khau"),
                             QStringLiteral("moi-mat-khau"), QStringLiteral("hocvien1"));
        // The busy flag must be up as soon as the call returns, otherwise the wait below would end
        // before any answer.
        QVERIFY(flow->changingPassword());
        QVERIFY(QTest::qWaitFor([&] { return !flow->changingPassword(); }, 15000));
        QCOMPARE(flow->passwordError(), QStringLiteral("Mật khẩu không đúng."));
        QVERIFY(!flow->passwordChanged());

        flow->changePassword(QStringLiteral("101"), QStringLiteral("matkhau123"), QStringLiteral("matkhau123"),
                             QStringLiteral("matkhau123"), QStringLiteral("hocvien1"));
        // Read without waiting: a new password equal to the old one is refused within the call
        // itself.
        QCOMPARE(flow->passwordError(), QStringLiteral("Mật khẩu mới phải khác mật khẩu cũ"));

        // Created after the refused attempts so that it counts only the signals of the successful
        // one, exactly two.
        QSignalSpy changes(flow.get(), &ProfileFlow::stateChanged);
        flow->changePassword(QStringLiteral("101"), QStringLiteral("matkhau123"), QStringLiteral("moi-mat-khau"),
                             QStringLiteral("moi-mat-khau"), QStringLiteral("hocvien1"));
        QVERIFY(QTest::qWaitFor([&] { return flow->passwordChanged(); }, 15000));
        // The error left by the previous attempt must be gone after a success.
        QCOMPARE(flow->passwordError(), QString());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(flow->courses()->count(), 4);
    }
};

QTEST_GUILESS_MAIN(TestProfileFlow)
#include "tst_profile_flow.moc"
