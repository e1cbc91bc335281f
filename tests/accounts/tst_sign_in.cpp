/*
 * Runs sign-in, session checks and sign-out against a fake HTTP service and inspects both sides:
 * the service's request log, and the client's session store, preferences and cookie jar.
 * AuthRepository::signIn logs in at the API, builds a web session through the cookie bridge or
 * else the site's login form, and registers that session; other calls check or rebuild it.
 * AuthService adds the remembered password, and SessionGuard repeats the check on a timer and
 * reports a kick through a callback. Faults must be armed before the call they are meant to hit.
 */
#include "accounts/auth_error.h"
#include "accounts/auth_repository.h"
#include "accounts/auth_service.h"
#include "accounts/session_guard.h"
#include "backend/session_kicked_error.h"

#include "accounts_fixture.h"
#include "refusing_secure_store.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtTest>

namespace {

// The form fields of a logged request, in the order they were sent.
QList<QPair<QString, QString>> formFields(const QJsonObject &request)
{
    // The body is split at & and = before the values are decoded, so an encoded separator stays
    // inside its field: a%26b becomes the one value a&b.
    return QUrlQuery(request.value(QStringLiteral("body")).toString()).queryItems(QUrl::FullyDecoded);
}

// Keeps order and duplicates, so comparing the result with a list shows missing, extra and
// reordered fields at once.
QStringList names(const QList<QPair<QString, QString>> &fields)
{
    QStringList result;
    for (const auto &field : fields)
        result << field.first;
    return result;
}

// Returns the first match, or a null string when the name is absent. A null QString compares equal
// to an empty one, so presence is checked through names() instead.
QString field(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    for (const auto &f : fields)
        if (f.first == name)
            return f.second;
    return {};
}

QStringList cookieNames(const QList<QNetworkCookie> &cookies)
{
    QStringList result;
    for (const QNetworkCookie &cookie : cookies)
        result << QString::fromUtf8(cookie.name());
    return result;
}

// Runs the task to its end and returns the message of the Error it throws. T is deduced from the
// task, while the caller has to name Error; an exception of an unrelated type passes through.
template<class Error, class T>
QString failureMessageOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const Error &e) {
        return e.message();
    }
    // Equals none of the expected messages, so an unexpected success fails the comparison and can
    // be read in its output.
    return QStringLiteral("<no failure>");
}

} // namespace

// The tests share one service, except for guardKeepsTickingWhileTheServiceFails, which stops the
// one it uses. Each test builds its own fixture, so one test's session and cookies do not serve
// the next.
class TestSignIn : public QObject
{
    Q_OBJECT

    FakeService service;

    // Used by the two tests that remember a password. Both finish by having it forgotten, since
    // keyring entries would outlast the fixture.
    std::shared_ptr<SecureStore> keyring() { return std::make_shared<KeychainSecureStore>(testKeychainService()); }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }
    // Faults, kicks and the bridge mode set by one test would otherwise reach the next, and the
    // request counts need an empty log.
    void init()
    {
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    // The checks follow the steps as they build on each other: the login, the cookies planted from
    // the bridge, the page load that yields the PHP session, and the registration of its
    // identifier.
    void fullSignInBuildsAndRegistersTheWebSession()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto repository = fixture.get<AuthRepository>();
        const UserSession session = runTask(repository->signIn(QStringLiteral("  hocvien1 "), QStringLiteral("matkhau123")));

        QCOMPARE(session.idUser, QStringLiteral("101"));
        QVERIFY(session.hasCookieTokens());
        QVERIFY(session.phpSessionId && !session.phpSessionId->isEmpty());
        // The returned session and the stored one must be equal, because later calls such as
        // checkSession() take no session and work from the store.
        QCOMPARE(fixture.get<SessionStore>()->read(), std::optional<UserSession>(session));
        QCOMPARE(fixture.preferences->getBool(SessionStore::kLoggedInKey), std::optional<bool>(true));

        // The login form: trimmed name, password as typed, the per-sign-in key, the platform, no av.
        const QJsonArray logins = service.requestsTo(QStringLiteral("/ostrevan/api/users/login"));
        QCOMPARE(logins.size(), 1);
        const auto login = formFields(logins.first().toObject());
        QCOMPARE(names(login), (QStringList{"userName", "password", "tks", "pf"}));
        QCOMPARE(field(login, "userName"), QStringLiteral("hocvien1"));
        QCOMPARE(field(login, "password"), QStringLiteral("matkhau123"));
        QCOMPARE(field(login, "pf"), QStringLiteral("windows"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(field(login, "tks")).hasMatch());
        // The key sent and the key held must be one value; a second key made for the holder would
        // differ from the one the service was given.
        QCOMPARE(fixture.get<SessionKeyHolder>()->currentKey(), std::optional<QString>(field(login, "tks")));

        // The API channel carries no cookies.
        for (const QJsonValue &request : service.requestsTo(QStringLiteral("/ostrevan/api/")))
            QVERIFY(!request.toObject().value(QStringLiteral("headers")).toObject().contains(QStringLiteral("cookie")));

        // The bridge planted its cookies and the site answered with a session.
        const QStringList planted = cookieNames(fixture.jar->cookiesFor(QUrl(service.webBase() + "/")));
        for (const char *name : {"rmbm", "ckid", "tkli", "tono", "bqcq", "PHPSESSID"})
            QVERIFY2(planted.contains(QLatin1String(name)), name);
        // One request to the login page is expected: the load that carries the planted cookies to
        // the site.
        const QJsonArray warm = service.requestsTo(QStringLiteral("/dang-nhap"));
        QCOMPARE(warm.size(), 1);
        const QString sentCookies = warm.first().toObject().value("headers").toObject().value("cookie").toString();
        // Compared with the session's own token, so that the cookie sent and the value kept cannot
        // differ.
        QVERIFY2(sentCookies.contains(QStringLiteral("ckid=") + *session.idCookie), qPrintable(sentCookies));
        QVERIFY(sentCookies.contains(QStringLiteral("rmbm=1")) && sentCookies.contains(QStringLiteral("bqcq=9")));
        for (const QNetworkCookie &cookie : fixture.jar->cookiesFor(QUrl(service.webBase() + "/"))) {
            if (cookie.name() == "ckid") {
                // daysTo counts the midnights in between, so a lifetime of 15 days gives 15, or 14
                // when midnight passes between the planting and this check.
                const qint64 days = QDateTime::currentDateTime().daysTo(cookie.expirationDate());
                QVERIFY2(days >= 14 && days <= 15, qPrintable(QString::number(days)));
            }
        }

        // The registration carried the web session identifier.
        const QJsonArray registrations = service.requestsTo(QStringLiteral("/ostrevan/api/users/session"));
        QCOMPARE(registrations.size(), 1);
        const auto registration = formFields(registrations.first().toObject());
        QCOMPARE(names(registration), (QStringList{"idUser", "sessionID"}));
        QCOMPARE(field(registration, "sessionID"), *session.phpSessionId);
        QCOMPARE(service.requestsTo(QStringLiteral("/dang-nhap")).size(), 1); // no form post

        // The service now holds this session as the valid one.
        runTask(repository->checkSession());
    }

    void answerRules_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "hocvien1" << "sai" << "Sai tên đăng nhập hoặc mật khẩu";
        // Unlike the name, the password goes out as typed, so the added blank makes it a wrong
        // one.
        QTest::newRow("password not trimmed") << "hocvien1" << "matkhau123 " << "Sai tên đăng nhập hoặc mật khẩu";
        QTest::newRow("unknown user") << "ai-do" << "matkhau123" << "Sai tên đăng nhập hoặc mật khẩu";
        QTest::newRow("locked") << "khoa" << "matkhau789" << "Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại.";
    }

    void answerRules()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        // QTEST compares with the current row's "message" column by itself, which is why that
        // column has no QFETCH.
        QTEST(failureMessageOf<AuthError>(fixture.get<AuthRepository>()->signIn(userName, password)), "message");
        QCOMPARE(fixture.get<SessionStore>()->read(), std::nullopt);
        // A refused login must end before web cookies are asked for.
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/users/cookie/")).size(), 0);
    }

    // The lock status is a request of its own. When it fails with 503 the sign-in goes on as for
    // an unlocked account; otherwise an outage of that one endpoint would shut everyone out.
    void failedStatusCountsAsUnlocked()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("fault", {{"path", "/ostrevan/api/users/status/"}, {"kind", "status"}, {"status", 503}});
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        QCOMPARE(session.idUser, QStringLiteral("101"));
    }

    // With the bridge refusing, the web session has to come from posting the site's login form,
    // again with the trimmed name.
    void bridgeRefusedFallsBackToTheWebForm()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("cookie-bridge", {{"mode", "rejected"}});
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn(" hocvien1 ", "matkhau123"));
        QVERIFY(session.phpSessionId && !session.phpSessionId->isEmpty());

        const QJsonArray posts = service.requestsTo(QStringLiteral("/dang-nhap"));
        QJsonObject post;
        // The log for this path may hold other methods too, so the POST is picked out. Without
        // one, post stays empty and the comparison of field names fails.
        for (const QJsonValue &request : posts)
            if (request.toObject().value("method").toString() == QLatin1String("POST"))
                post = request.toObject();
        const auto form = formFields(post);
        QCOMPARE(names(form), (QStringList{"txtEmail", "txtPassword"}));
        QCOMPARE(field(form, "txtEmail"), QStringLiteral("hocvien1"));
        const QJsonObject headers = post.value("headers").toObject();
        QCOMPARE(headers.value("origin").toString(), service.webBase());
        QCOMPARE(headers.value("referer").toString(), service.webBase() + "/dang-nhap");
        QCOMPARE(headers.value("content-type").toString(), QStringLiteral("application/x-www-form-urlencoded"));

        // The session's web cookies are what the site set after the form.
        const WebCookieState state = fixture.get<WebSessionClient>()->readWebCookies();
        QCOMPARE(session.idCookie, state.ckid);
        QCOMPARE(session.tokenLogin, state.tkli);
        QCOMPARE(session.phpSessionId, state.sessionCookie);
        runTask(fixture.get<AuthRepository>()->checkSession());
    }

    // Half an answer is an error, not a refusal, so the form is not tried in its place. No request
    // to the login page rules out both the page load with planted cookies and the form post.
    void cookieAnswerWithOneTokenFailsWithoutFallback()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("cookie-bridge", {{"mode", "only-idcookie"}});
        QCOMPARE(failureMessageOf<AuthError>(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123")),
                 QStringLiteral("Cookie API returned empty IDCookie/newToken"));
        QCOMPARE(service.requestsTo(QStringLiteral("/dang-nhap")).size(), 0);
    }

    // Both ways to a web session are tried before the sign-in gives up, and the message keeps the
    // reason of each.
    void bothWebHalvesFailingGivesTheCombinedMessage()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("cookie-bridge", {{"mode", "rejected"}});
        // The site takes the form but still shows its login page afterwards.
        service.control("fault", {{"path", "/khoa-hoc"}, {"kind", "status"}, {"status", 200},
                                  {"body", "<form method=post><input name=txtEmail></form>"}});
        // The fault answers with status 200, so the failure has to be recognised from the login
        // form in the page and not from the status.
        const QString message = failureMessageOf<AuthError>(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        QVERIFY2(message.startsWith(QStringLiteral("Đăng nhập API OK nhưng không tạo được phiên web.\nCookie API: ")),
                 qPrintable(message));
        const QStringList lines = message.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QStringLiteral("Cookie API: Phiên web không xác thực được (bị chuyển về trang đăng nhập)."));
        QCOMPARE(lines[2], QStringLiteral("Web form: Phiên web không xác thực được (bị chuyển về trang đăng nhập)."));
        // The API login itself succeeded, yet sign-in must not leave a session without its web
        // half in the store.
        QCOMPARE(fixture.get<SessionStore>()->read(), std::nullopt);
    }

    // Only the site's login page is down. The API still answers, so the login passes and both web
    // halves fail after it.
    void siteDownGivesTheCombinedMessageWithTransportKinds()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("fault", {{"path", "/dang-nhap"}, {"kind", "down"}});
        const QString message = failureMessageOf<AuthError>(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        const QStringList lines = message.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        // Only the start is compared; the detail in the brackets is left open.
        QVERIFY2(lines[1].startsWith(QStringLiteral("Cookie API: Không tạo được phiên web (")), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("Web form: ")), qPrintable(lines[2]));
    }

    // A failed registration does not undo the sign-in: the session is returned and stored, and the
    // failure shows up as a warning only.
    void failedRegistrationIsLoggedMasked()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("fault", {{"path", "/ostrevan/api/users/session"}, {"kind", "status"}, {"status", 500}});
        // Has to be set before the sign-in, and fails the test if the warning never comes. The
        // anchored pattern admits only the length and the last four characters, as in
        // sid(len=26,tail=ab12), so a line with the whole identifier would not match.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^SessionOne register failed userId=101 sid\\(len=\\d+,tail=.{4}\\) err=TransportError$")));
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        QVERIFY(session.phpSessionId);
        QCOMPARE(fixture.get<SessionStore>()->read(), std::optional<UserSession>(session));
    }

    void loginRequestFailurePropagates()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        service.control("fault", {{"path", "/ostrevan/api/users/login"}, {"kind", "down"}});
        bool transport = false;
        // AuthError is caught first, so it leaves the flag unset even if it is an AppError as
        // well. A login request that got no answer must not be reported like a wrong password.
        try {
            runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        } catch (const AuthError &) {
        } catch (const AppError &) {
            transport = true;
        }
        QVERIFY(transport);
    }

    void checkSessionRules()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto repository = fixture.get<AuthRepository>();
        // Nobody has signed in on this fixture yet, and that counts as kicked too.
        QCOMPARE(failureMessageOf<SessionKickedError>(repository->checkSession()), kickedMessage());

        const UserSession session = runTask(repository->signIn("hocvien1", "matkhau123"));
        // Server errors and garbage say nothing about the session.
        service.control("fault", {{"path", "/ostrevan/api/users/session/check/"}, {"kind", "status"}, {"status", 502}, {"times", 1}});
        // The call returning at all is the check, since a kick would throw. Each fault is limited
        // to one request, so every check meets just the answer set up for it.
        runTask(repository->checkSession());
        service.control("fault", {{"path", "/ostrevan/api/users/session/check/"}, {"kind", "garbage"}, {"times", 1}});
        runTask(repository->checkSession());
        // An answer below 500 that says not valid is a kick, whatever its status.
        service.control("fault", {{"path", "/ostrevan/api/users/session/check/"}, {"kind", "status"}, {"status", 404},
                                  {"body", "{\"valid\":\"0\"}"}, {"times", 1}});
        QCOMPARE(failureMessageOf<SessionKickedError>(repository->checkSession()), kickedMessage());

        // A stored session without a web session identifier is a kick at once.
        runTask(fixture.get<SessionStore>()->save(session.withWebSession(std::nullopt, std::nullopt, QString())));
        // Emptied after the earlier checks, so the zero below shows that this kick was decided
        // without asking the service.
        service.clearLog();
        QCOMPARE(failureMessageOf<SessionKickedError>(repository->checkSession()), kickedMessage());
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/users/session/check/")).size(), 0);
    }

    void ensureWebSessionRebuildsOrKicks()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto repository = fixture.get<AuthRepository>();
        QCOMPARE(failureMessageOf<SessionKickedError>(repository->ensureWebSession()), kickedMessage());

        const UserSession first = runTask(repository->signIn("hocvien1", "matkhau123"));
        // Drops the web cookies but keeps the stored session, so there is something to rebuild
        // from.
        fixture.jar->clearAll();
        const UserSession rebuilt = runTask(repository->ensureWebSession());
        // A different identifier shows that a new web session was opened and the stored value was
        // not simply handed back.
        QVERIFY(rebuilt.phpSessionId && rebuilt.phpSessionId != first.phpSessionId);
        QVERIFY(fixture.get<WebSessionClient>()->readWebCookies().hasSessionCookie);
        // The service must know the rebuilt identifier as the valid one, or this check would
        // throw.
        runTask(repository->checkSession());

        // Neither the API's tokens nor the stored ones open the site any more.
        service.control("cookie-bridge", {{"mode", "rejected"}});
        // The bridge already refuses; replacing both stored tokens closes the other way as well.
        // The kick then carries its own message instead of kickedMessage().
        runTask(fixture.get<SessionStore>()->save(rebuilt.withWebSession(QStringLiteral("x"), QStringLiteral("y"), std::nullopt)));
        QCOMPARE(failureMessageOf<SessionKickedError>(repository->ensureWebSession()),
                 QStringLiteral("Không tạo được phiên web. Vui lòng đăng nhập lại."));
    }

    void signOutIsLocal()
    {
        AccountsFixture fixture(service, keyring());
        auto auth = fixture.get<AuthService>();
        runTask(auth->signIn(QStringLiteral(" hocvien1 "), QStringLiteral("matkhau123"), true));
        // The name is remembered in its trimmed form, although it was typed with blanks.
        QCOMPARE(runTask(auth->rememberedCredentials()),
                 std::optional<RememberedCredentials>({QStringLiteral("hocvien1"), QStringLiteral("matkhau123")}));
        // From here on the log holds only what sign-out causes, and it must stay empty.
        service.clearLog();

        // false keeps the remembered password and true, further down, forgets it. The second
        // sign-out must work although the session is already gone.
        runTask(auth->signOut(false));
        QCOMPARE(fixture.get<SessionStore>()->read(), std::nullopt);
        // The flag is written as false, not removed; a missing key would come back as
        // std::nullopt.
        QCOMPARE(fixture.preferences->getBool(SessionStore::kLoggedInKey), std::optional<bool>(false));
        QVERIFY(fixture.jar->cookiesFor(QUrl(service.webBase() + "/")).isEmpty());
        QCOMPARE(fixture.get<SessionKeyHolder>()->currentKey(), std::nullopt);
        QVERIFY(runTask(auth->rememberedCredentials()).has_value());
        QCOMPARE(service.requestLog().size(), 0);

        runTask(auth->signOut(true));
        QCOMPARE(runTask(auth->rememberedCredentials()), std::nullopt);
    }

    // Remember is off in the second and third sign-in, but only the third has the right password.
    // The failed one must leave the remembered entry alone, so a typing error does not lose it.
    void signInWithoutRememberForgetsOnlyOnSuccess()
    {
        AccountsFixture fixture(service, keyring());
        auto auth = fixture.get<AuthService>();
        runTask(auth->signIn("hocvien1", "matkhau123", true));
        QVERIFY_THROWS_EXCEPTION(AuthError, runTask(auth->signIn("hocvien1", "sai", false)));
        QVERIFY(runTask(auth->rememberedCredentials()).has_value());
        runTask(auth->signIn("hocvien1", "matkhau123", false));
        QCOMPARE(runTask(auth->rememberedCredentials()), std::nullopt);
    }

    void guardReportsASignInElsewhereWithinOneTick()
    {
        // With a period of 300 ms, the wait of 700 ms below covers the ticks at 300 and 600,
        // enough for the two checks it asks for.
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>(), std::chrono::milliseconds(300));
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        auto guard = fixture.get<SessionGuard>();
        QStringList kicks;
        guard->start(session.idUser, [&kicks](const QString &message) { kicks << message; });
        QTest::qWait(700);
        QVERIFY(kicks.isEmpty());
        QVERIFY(service.requestsTo(QStringLiteral("/ostrevan/api/users/session/check/")).size() >= 2);

        service.control("kick", {{"userName", "hocvien1"}});
        // At most 300 ms until the next tick, which leaves about 300 ms for the answer.
        QTRY_COMPARE_WITH_TIMEOUT(kicks.size(), 1, 600);
        QCOMPARE(kicks.first(), kickedMessage());
        // A kick also stops the guard, so the callback is not called again for the same lost
        // session.
        QVERIFY(!guard->isActive());

        // Stopped: no further checks until the next start.
        service.clearLog();
        // Two more ticks would fit into this wait if the timer were still running.
        QTest::qWait(700);
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/users/session/check/")).size(), 0);
        QCOMPARE(kicks.size(), 1);
    }

    // The one test on the real clock: the guard's own period.
    void guardTicksEveryTwelveSeconds()
    {
        // No period is passed, so the guard runs with its default one.
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        auto guard = fixture.get<SessionGuard>();
        QStringList kicks;
        guard->start(session.idUser, [&kicks](const QString &message) { kicks << message; });
        // start() makes a check at once. It has to finish before the kick, or it could find the
        // kick itself and the test would not measure the timer.
        QTRY_VERIFY(!guard->isChecking());
        QElapsedTimer clock;
        clock.start();
        service.control("kick", {{"userName", "hocvien1"}});
        QTRY_COMPARE_WITH_TIMEOUT(kicks.size(), 1, 14000);
        // The clock starts a little after the guard, so a tick at 12 s shows slightly less here.
        // Above 10 s rules out a much shorter period, and the limit of 14 s a much longer one.
        QVERIFY2(clock.elapsed() > 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void guardKeepsTickingWhileTheServiceFails()
    {
        // This test stops its service, and the shared one must go on for the tests that follow.
        // Declared before the fixture, it is also destroyed after it.
        FakeService own;
        AccountsFixture fixture(own, std::make_shared<RefusingSecureStore>(), std::chrono::milliseconds(200));
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        auto guard = fixture.get<SessionGuard>();
        int kicks = 0;
        guard->start(session.idUser, [&kicks](const QString &) { ++kicks; });

        own.control("fault", {{"path", "/ostrevan/api/users/session/check/"}, {"kind", "status"}, {"status", 503}});
        own.clearLog();
        QTest::qWait(1000);
        // About five ticks of 200 ms fit into the second; asking for three leaves room for slow
        // answers.
        QVERIFY(own.requestsTo(QStringLiteral("/ostrevan/api/users/session/check/")).size() >= 3);

        // After the error status comes no service at all. Neither may count as a kick, end the
        // guard or remove the stored session.
        own.stop();
        QTest::qWait(1000);
        QCOMPARE(kicks, 0);
        QVERIFY(guard->isActive());
        QCOMPARE(fixture.get<SessionStore>()->read(), std::optional<UserSession>(session));
        guard->stop();
    }

    void guardChecksOnReturnToTheForeground()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        auto guard = fixture.get<SessionGuard>();
        QStringList kicks;
        guard->start(session.idUser, [&kicks](const QString &message) { kicks << message; });
        // With the first check over, the next tick is about 12 s away, beyond the 5 s that
        // QTRY_COMPARE waits by default. A kick seen below therefore comes from the state change.
        QTRY_VERIFY(!guard->isChecking());
        service.control("kick", {{"userName", "hocvien1"}});
        guard->handleApplicationStateChanged(Qt::ApplicationInactive);
        // Going inactive must not start a check; the wait gives a wrongly started one time to
        // answer.
        QTest::qWait(200);
        QVERIFY(kicks.isEmpty());
        guard->handleApplicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(kicks.size(), 1);
    }

    void staleCheckAfterStopDoesNotKick()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        const UserSession session = runTask(fixture.get<AuthRepository>()->signIn("hocvien1", "matkhau123"));
        service.control("kick", {{"userName", "hocvien1"}});
        // The user is already kicked, so this check would report it if its answer were used. The
        // delay of 400 ms keeps the check under way while stop() is called.
        service.control("fault", {{"path", "/ostrevan/api/users/session/check/"}, {"kind", "slow"}, {"delayMs", 400}});
        auto guard = fixture.get<SessionGuard>();
        int kicks = 0;
        guard->start(session.idUser, [&kicks](const QString &) { ++kicks; });
        QVERIFY(guard->isChecking());
        guard->stop();
        // Counting has to wait until the guard reports the check as over; an earlier look would
        // find zero kicks in any case.
        QTRY_VERIFY(!guard->isChecking());
        QCOMPARE(kicks, 0);
    }
};

// QCoreApplication has no application state of its own, so the foreground test calls the guard's
// handler directly.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_sign_in.moc"
