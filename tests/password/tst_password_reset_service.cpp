/*
 * Tests the password reset service from its input checks to its requests, and the device identity
 * that goes with them. A reset runs in a fixed order: requestCode gives the normalised address,
 * verifyCode trades address and code for a session with a token, and setNewPassword spends that
 * session. The tests run each task to its end, then look at the result or error message and at
 * what the fake service logged. That service is shared by all tests and reset before each one. The
 * rules for codes, seconds and identities are also tested directly, without a request.
 */
#include "accounts/auth_error.h"
#include "accounts/auth_repository.h"
#include "password/reset/device_identity_store.h"
#include "password/reset/password_reset_answers.h"
#include "password/reset/password_reset_checks.h"
#include "password/reset/password_reset_repository.h"
#include "password/reset/password_reset_service.h"

#include "password/reset/password_reset_api.h"

#include "accounts/refusing_secure_store.h"
#include "password_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Shown for whatever has no message of its own: unknown result codes, unusable answers, an
// unreachable service and a failed save.
const QString kGeneric = QStringLiteral("Hệ thống đang có sự cố. Vui lòng thử lại sau");
const QString kApiPrefix = QStringLiteral("/ostrevan/api/password-reset/");

// Runs the task to its end and drops its result. An empty text means that no AuthError was thrown,
// so comparing with an expected message also catches an unwanted success. Other exceptions pass
// through.
template<class T>
QString messageOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const AuthError &e) {
        return e.message();
    }
    return QString();
}

// The form fields of a logged request, in the order they were sent ("+" is a blank in a form body).
QList<QPair<QString, QString>> formOf(const QJsonValue &request)
{
    QString body = request.toObject().value(QStringLiteral("body")).toString();
    // QUrlQuery leaves "+" as it is, so blanks are turned into %20 before decoding. Doing it
    // afterwards would also change a real plus, which arrives as %2B.
    body.replace(u'+', QStringLiteral("%20"));
    return QUrlQuery(body).queryItems(QUrl::FullyDecoded);
}

// Keeps order and duplicates, so comparing the list also shows that no field was added, left out
// or moved.
QStringList namesOf(const QList<QPair<QString, QString>> &fields)
{
    QStringList names;
    for (const auto &f : fields)
        names << f.first;
    return names;
}

// Gives the first match, and a null string for an absent field. A null QString equals an empty
// one, so the tests check the presence of fields with namesOf.
QString valueOf(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    for (const auto &f : fields)
        if (f.first == name)
            return f.second;
    return {};
}

} // namespace

// The reset service: input checks, the three requests, the answers, and the device identity.
class TestPasswordResetService : public QObject
{
    Q_OBJECT

    FakeService service;

    // Each call makes a new object over the same keyring service name, one used for tests only.
    std::shared_ptr<SecureStore> keyring() { return std::make_shared<KeychainSecureStore>(testKeychainService()); }
    // Looks only at whether a session bus is announced, not at whether a keyring answers on it.
    bool keyringAvailable() const { return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"); }

    QString codeFor(const QString &email) { return sentResetCode(service, email); }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }
    void init()
    {
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    void emailCheck_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");

        // The ending has 7 characters, so 248 letters go before it to make exactly 255, the
        // longest address allowed. One more letter gives the 256 that must fail.
        const QString local255 = QString(255 - QStringLiteral("@zxr.vn").size(), u'a') + QStringLiteral("@zxr.vn");
        const QString local256 = u'a' + local255;
        QTest::newRow("plain") << "hocvien1@zxrstudy.example" << true;
        QTest::newRow("blanks and capitals around") << "  HocVien1@ZXRStudy.Example \t" << true;
        QTest::newRow("255 characters") << local255 << true;
        QTest::newRow("256 characters") << local256 << false;
        // The limit counts after trimming: 258 characters are typed here and 255 remain.
        QTest::newRow("255 after trimming") << QStringLiteral("  ") + local255 + QStringLiteral(" ") << true;
        QTest::newRow("more dots") << "a.b@mail.co.vn" << true;
        QTest::newRow("blank inside") << "hoc vien@zxr.vn" << false;
        // A blank inside is refused even when it is not the ASCII one, as this looks the same to
        // the user.
        QTest::newRow("no-break space inside") << QStringLiteral("hoc\u00a0vien@zxr.vn") << false;
        QTest::newRow("two at-signs") << "a@b@zxr.vn" << false;
        QTest::newRow("no dot after the at-sign") << "a@zxr" << false;
        QTest::newRow("nothing before the at-sign") << "@zxr.vn" << false;
        QTest::newRow("ends in a dot") << "a@zxr." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
    }

    void emailCheck()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        // No value means that the address is fine; otherwise the value is the message to show.
        QCOMPARE(resetEmailError(email), valid ? std::nullopt : std::optional<QString>(QStringLiteral("Nhập địa chỉ email hợp lệ")));
    }

    void codeCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");

        QTest::newRow("capitals and digits") << "A1B2C3" << true;
        // Nine characters are typed, but the blanks at the ends do not count towards the six. A
        // blank in the middle is not removed and makes the code invalid.
        QTest::newRow("lower-case with blanks around") << "  a1b2c3 " << true;
        QTest::newRow("five") << "A1B2C" << false;
        QTest::newRow("seven") << "A1B2C3D" << false;
        QTest::newRow("punctuation mark") << "A1B2C." << false;
        QTest::newRow("hyphen") << "A1-2C3" << false;
        QTest::newRow("non-ASCII letter") << QStringLiteral("Ă1B2C3") << false;
        QTest::newRow("blank inside") << "A1B 2C3" << false;
    }

    void codeCheck()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(resetCodeError(code), valid ? std::nullopt : std::optional<QString>(QStringLiteral("Mã xác thực không hợp lệ")));
    }

    void resultCodes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");

        // An empty message stands for success. Key and value must match exactly: "success" in
        // lower case or the key "Id" is not taken for success and gives the generic message.
        QTest::newRow("SUCCESS") << R"({"ID":"SUCCESS"})" << "";
        QTest::newRow("lower-case success") << R"({"ID":"success"})" << kGeneric;
        QTest::newRow("CODE_INVALID") << R"({"ID":"CODE_INVALID"})" << "Mã xác thực không hợp lệ";
        QTest::newRow("CODE_EXPIRED") << R"({"ID":"CODE_EXPIRED"})" << "Mã xác thực đã hết hạn. Vui lòng gửi lại mã";
        QTest::newRow("TOO_MANY_ATTEMPTS") << R"({"ID":"TOO_MANY_ATTEMPTS"})" << "Bạn đã nhập sai quá nhiều lần. Vui lòng gửi lại mã mới";
        QTest::newRow("RATE_LIMITED") << R"({"ID":"RATE_LIMITED"})" << "Vui lòng chờ trước khi gửi lại mã";
        QTest::newRow("RESET_TOKEN_INVALID") << R"({"ID":"RESET_TOKEN_INVALID"})" << "Phiên đặt lại mật khẩu đã hết hạn. Vui lòng thực hiện lại";
        // A code that reads like a known one but is not in the list is treated as unknown.
        QTest::newRow("unknown") << R"({"ID":"PASSWORD_INVALID"})" << kGeneric;
        QTest::newRow("missing") << R"({"Id":"SUCCESS"})" << kGeneric;
        QTest::newRow("not text") << R"({"ID":1})" << kGeneric;
        QTest::newRow("null") << R"({"ID":null})" << kGeneric;
    }

    void resultCodes()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QCOMPARE(resetResultMessage(QJsonDocument::fromJson(answer.toUtf8()).object()), message);
    }

    void secondsRule_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("seconds");

        QTest::newRow("absent") << R"({})" << 300;
        QTest::newRow("null") << R"({"v":null})" << 300;
        QTest::newRow("number") << R"({"v":120})" << 120;
        QTest::newRow("text 120") << R"({"v":"120"})" << 120;
        // Zero is a real answer and is kept; only negative or unreadable values give way to the
        // fallback of 300.
        QTest::newRow("zero") << R"({"v":0})" << 0;
        QTest::newRow("negative number") << R"({"v":-5})" << 300;
        QTest::newRow("negative text") << R"({"v":"-5"})" << 300;
        // A JSON number loses its fraction, so 90.9 gives 90. The same digits as text are not a
        // whole number and fall back to 300.
        QTest::newRow("fraction dropped") << R"({"v":90.9})" << 90;
        QTest::newRow("fraction text is unreadable") << R"({"v":"90.9"})" << 300;
        QTest::newRow("words") << R"({"v":"năm phút"})" << 300;
        QTest::newRow("flag") << R"({"v":true})" << 300;
        // Far beyond the range of int, so it is held at the maximum instead of overflowing.
        QTest::newRow("huge") << R"({"v":1e12})" << std::numeric_limits<int>::max();
    }

    void secondsRule()
    {
        QFETCH(QString, answer);
        QFETCH(int, seconds);
        // For the row without "v" this lookup gives an undefined value, which is not the same as
        // null; the rule has to treat both as absent.
        QCOMPARE(readResetSeconds(QJsonDocument::fromJson(answer.toUtf8()).object().value(QStringLiteral("v")), 300), seconds);
    }

    void codeRequestSendsTheNormalisedAddressAndReadsItsTimes()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto reset = fixture.get<PasswordResetService>();
        const CodeIssue issue = runTask(reset->requestCode(QStringLiteral("  HocVien1@ZXRStudy.Example ")));
        // The result carries the trimmed, lower-case address. The later steps must use this one
        // and not what was typed.
        QCOMPARE(issue, (CodeIssue{QStringLiteral("hocvien1@zxrstudy.example"), 300, 60}));

        const QJsonArray sent = service.requestsTo(kApiPrefix + QStringLiteral("code"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].toObject().value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        QVERIFY(sent[0].toObject().value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString()
                    .startsWith(QStringLiteral("application/x-www-form-urlencoded")));
        const auto form = formOf(sent[0]);
        QCOMPARE(namesOf(form), (QStringList{"email", "deviceId"}));
        QCOMPARE(valueOf(form, QStringLiteral("email")), issue.email);
        // The identity is random, so only its form can be checked here.
        QVERIFY(DeviceIdentityStore::isWellFormed(valueOf(form, QStringLiteral("deviceId"))));
    }

    void answerTimesFollowTheRule()
    {
        // A fault of kind "status" with 200 replaces the service's own answer with this body. The
        // text "120" is read as a number, while -5 is refused and replaced by 60.
        service.control(QStringLiteral("fault"), {{"path", kApiPrefix + QStringLiteral("code")}, {"kind", "status"},
                                                  {"status", 200}, {"body", R"({"ID":"SUCCESS","expiresIn":"120","resendAfter":-5})"}});
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        const CodeIssue issue = runTask(fixture.get<PasswordResetService>()->requestCode(QStringLiteral("a@b.vn")));
        QCOMPARE(issue.expiresInSeconds, 120);
        QCOMPARE(issue.resendAfterSeconds, 60);
    }

    void inputChecksFailBeforeAnythingIsSent_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");

        // The step number picks the call below: 1 asks for a code, 2 verifies one, 3 sets the
        // password, with the confirmation as second value.
        QTest::newRow("bad e-mail") << 1 << "hocvien1" << "" << "Nhập địa chỉ email hợp lệ";
        QTest::newRow("code of five") << 2 << "ABC12" << "" << "Mã xác thực không hợp lệ";
        QTest::newRow("code with a punctuation mark") << 2 << "ABC12!" << "" << "Mã xác thực không hợp lệ";
        QTest::newRow("5 characters even when confirmed") << 3 << "abcde" << "abcde" << "Mật khẩu phải có từ 6 đến 50 ký tự";
        // One past the upper limit of 50, and confirmed correctly, so only the length can be at
        // fault.
        QTest::newRow("51 characters") << 3 << QString(51, u'x') << QString(51, u'x') << "Mật khẩu phải có từ 6 đến 50 ký tự";
        QTest::newRow("6 with another confirmation") << 3 << "abcdef" << "abcdeg" << "Mật khẩu xác nhận không khớp";
        // Seven characters against six, both of allowed length. Trimming would make them equal, so
        // the message proves that passwords are compared as typed.
        QTest::newRow("not trimmed: blank at the end") << 3 << "abcdef " << "abcdef" << "Mật khẩu xác nhận không khớp";
    }

    void inputChecksFailBeforeAnythingIsSent()
    {
        QFETCH(int, step);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto reset = fixture.get<PasswordResetService>();
        QString got;
        if (step == 1)
            got = messageOf(reset->requestCode(first));
        else if (step == 2)
            got = messageOf(reset->verifyCode(first, QStringLiteral("hocvien1@zxrstudy.example")));
        else
            got = messageOf(reset->setNewPassword(ResetSession{QStringLiteral("hocvien1@zxrstudy.example"), QStringLiteral("t")},
                                                  first, second));
        QCOMPARE(got, message);
        QCOMPARE(service.requestsTo(kApiPrefix).size(), 0);
    }

    void fullResetChangesThePasswordAndTheNewOneSignsIn()
    {
        const QString email = QStringLiteral("hocvien1@zxrstudy.example");
        // Blanks at both ends and letters outside ASCII: the password must reach the service
        // unchanged, so trimming or a wrong encoding would show in the form or at sign-in.
        const QString newPassword = QStringLiteral(" mật khẩu mới ");
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto reset = fixture.get<PasswordResetService>();
        // Made after the fixture and before the first request, so it sees the whole reset, and it
        // is destroyed first, which puts the former message handler back.
        LogCapture log;

        const CodeIssue issue = runTask(reset->requestCode(QStringLiteral("HOCVIEN1@zxrstudy.example")));
        // Asked for by the lower-case address although capitals were typed, so this also shows
        // under which address the service keeps the code.
        const QString code = codeFor(email);
        QCOMPARE(code.size(), 6);
        // Typed in lower case with blanks around it. The form check below compares with the code
        // as issued, so the service must have been sent the trimmed, upper-case form.
        const ResetSession session = runTask(reset->verifyCode(QStringLiteral(" ") + code.toLower() + QStringLiteral(" "), issue.email));
        QCOMPARE(session.email, email);
        QVERIFY(!session.resetToken.isEmpty());
        runTask(reset->setNewPassword(session, newPassword, newPassword));

        const QJsonArray verify = service.requestsTo(kApiPrefix + QStringLiteral("verify"));
        QCOMPARE(namesOf(formOf(verify[0])), (QStringList{"email", "code", "deviceId"}));
        QCOMPARE(valueOf(formOf(verify[0]), QStringLiteral("code")), code);
        const QJsonArray put = service.requestsTo(kApiPrefix + QStringLiteral("password"));
        QCOMPARE(put[0].toObject().value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
        const auto form = formOf(put[0]);
        // The token proves the verified code, so the code itself is not sent again in this step.
        QCOMPARE(namesOf(form), (QStringList{"email", "resetToken", "deviceId", "passwordNew"}));
        QCOMPARE(valueOf(form, QStringLiteral("passwordNew")), newPassword);
        // One identity for all three steps.
        QCOMPARE(valueOf(form, QStringLiteral("deviceId")), valueOf(formOf(verify[0]), QStringLiteral("deviceId")));

        auto auth = fixture.get<AuthRepository>();
        // Signing in with the untrimmed password shows that the service stored what was typed. The
        // second sign-in shows that the new password has replaced the other one.
        QCOMPARE(runTask(auth->signIn(QStringLiteral("hocvien1"), newPassword)).idUser, QStringLiteral("101"));
        QCOMPARE(messageOf(auth->signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"))),
                 QStringLiteral("Sai tên đăng nhập hoặc mật khẩu"));

        // Neither the code, the token nor the password reach the developer log or any file.
        for (const QString &secret : {code, session.resetToken, newPassword.trimmed()})
            QVERIFY2(!log.text().contains(secret, Qt::CaseInsensitive), qPrintable(secret));
        // Hidden is needed to list dot files and to enter dot folders; without it the search would
        // pass over them.
        QDirIterator files(fixture.home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QByteArray content = readRaw(files.next());
            QVERIFY2(!content.contains(session.resetToken.toUtf8()) && !content.contains(code.toUtf8()),
                     qPrintable(files.filePath()));
        }
    }

    void serviceRefusalsGiveTheirMessages_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");

        // The first value picks the branch in the test below, which brings the service into the
        // state that causes this refusal.
        QTest::newRow("wrong code") << "wrong" << "Mã xác thực không hợp lệ";
        QTest::newRow("expired code") << "expire" << "Mã xác thực đã hết hạn. Vui lòng gửi lại mã";
        QTest::newRow("too many attempts") << "attempts" << "Bạn đã nhập sai quá nhiều lần. Vui lòng gửi lại mã mới";
        QTest::newRow("asked again too soon") << "rate" << "Vui lòng chờ trước khi gửi lại mã";
        QTest::newRow("reset token expired") << "token" << "Phiên đặt lại mật khẩu đã hết hạn. Vui lòng thực hiện lại";
    }

    void serviceRefusalsGiveTheirMessages()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        const QString email = QStringLiteral("hocvien2@zxrstudy.example");
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto reset = fixture.get<PasswordResetService>();
        runTask(reset->requestCode(email));
        const QString code = codeFor(email);
        QString got;
        if (refusal == QLatin1String("wrong")) {
            // Picks a well-formed code that surely differs from the issued one, whatever that is.
            got = messageOf(reset->verifyCode(code == QLatin1String("ZZZZZZ") ? QStringLiteral("YYYYYY") : QStringLiteral("ZZZZZZ"), email));
        } else if (refusal == QLatin1String("expire")) {
            // The code is right and was valid a moment ago, so its age is the only reason left for
            // a refusal.
            service.control(QStringLiteral("reset-code"), {{"email", email}, {"expire", true}});
            got = messageOf(reset->verifyCode(code, email));
        } else if (refusal == QLatin1String("attempts")) {
            // Five well-formed wrong codes, 000000 to 000004, use up the attempts; got keeps the
            // answer to the fifth. The right code after them must be refused with the same
            // message, as the issue is then spent.
            for (int i = 0; i < 5; ++i)
                got = messageOf(reset->verifyCode(QStringLiteral("00000") + QString::number(i), email));
            QCOMPARE(messageOf(reset->verifyCode(code, email)), message);
        } else if (refusal == QLatin1String("rate")) {
            service.control(QStringLiteral("reset-code"), {{"email", email}, {"rateLimit", true}});
            got = messageOf(reset->requestCode(email));
        } else {
            // Verifying has to succeed first to give a real token, which is then made to expire
            // before it is used.
            const ResetSession session = runTask(reset->verifyCode(code, email));
            service.control(QStringLiteral("reset-code"), {{"email", email}, {"expireTokens", true}});
            got = messageOf(reset->setNewPassword(session, QStringLiteral("moi-mat-khau"), QStringLiteral("moi-mat-khau")));
        }
        QCOMPARE(got, message);
    }

    // The service down, slow past the time-out, or answering what is not a JSON object, at each
    // step: the generic message.
    void failuresAtEveryStepGiveTheGenericMessage_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");

        // Six rows for each of the three steps, 18 in all, and four special cases after them. A
        // new step added to this list gets the common failures without more work.
        for (const char *step : {"code", "verify", "password"}) {
            for (const char *kind : {"down", "html", "garbage", "empty"})
                QTest::addRow("%s %s", step, kind) << step << kind << "";
            QTest::addRow("%s server error", step) << step << "status" << "";
            // "ok" is this test's own word for status 200 with the given body. A list is valid
            // JSON but not an object, so it has no result code to read.
            QTest::addRow("%s json list", step) << step << "ok" << R"(["SUCCESS"])";
        }
        QTest::newRow("verify slow past the time-out") << "verify" << "slow" << "";
        // A success without a usable token cannot lead to the next step, so it counts as a failure
        // even though the result code is right.
        QTest::newRow("verify success without token") << "verify" << "ok" << R"({"ID":"SUCCESS"})";
        QTest::newRow("verify success with null token") << "verify" << "ok" << R"({"ID":"SUCCESS","resetToken":null})";
        QTest::newRow("code lower-case success") << "code" << "ok" << R"({"ID":"success","expiresIn":300})";
    }

    void failuresAtEveryStepGiveTheGenericMessage()
    {
        QFETCH(QString, step);
        QFETCH(QString, kind);
        QFETCH(QString, body);
        const QString email = QStringLiteral("hocvien1@zxrstudy.example");
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto reset = fixture.get<PasswordResetService>();

        // The steps before the failing one run for real.
        ResetSession session{email, QStringLiteral("token")};
        // The placeholder values are replaced below where a step depends on them: verifying needs
        // an issued code, and setting the password also needs a verified session.
        QString code = QStringLiteral("ABCDEF");
        if (step != QLatin1String("code")) {
            runTask(reset->requestCode(email));
            code = codeFor(email);
        }
        if (step == QLatin1String("password"))
            session = runTask(reset->verifyCode(code, email));

        // The fault is tied to the path of one step. "ok" is not a kind the service is given: it
        // is sent as "status" with code 200, while this test's "status" rows become a 502.
        QJsonObject fault{{"path", kApiPrefix + step}, {"kind", kind == QLatin1String("ok") ? "status" : kind}};
        if (kind == QLatin1String("ok"))
            fault.insert(QStringLiteral("status"), 200);
        if (!body.isEmpty())
            fault.insert(QStringLiteral("body"), body);
        if (kind == QLatin1String("status"))
            fault.insert(QStringLiteral("status"), 502);
        // Longer than the client waits for an answer, so the request ends by its time-out.
        if (kind == QLatin1String("slow"))
            fault.insert(QStringLiteral("delayMs"), 7000);
        service.control(QStringLiteral("fault"), fault);

        QString got;
        if (step == QLatin1String("code"))
            got = messageOf(reset->requestCode(email));
        else if (step == QLatin1String("verify"))
            got = messageOf(reset->verifyCode(code, email));
        else
            got = messageOf(reset->setNewPassword(session, QStringLiteral("moi-mat-khau"), QStringLiteral("moi-mat-khau")));
        QCOMPARE(got, kGeneric);
    }

    void deviceIdentitySurvivesRestarts()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        const QString first = runTask(fixture.get<DeviceIdentityStore>()->deviceIdentity());
        QVERIFY(DeviceIdentityStore::isWellFormed(first));
        // The first call creates and saves the identity; the later ones must return it instead of
        // making another.
        QCOMPARE(runTask(fixture.get<DeviceIdentityStore>()->deviceIdentity()), first);

        // Loading the file into a new store stands for a restart. It works only if the identity
        // was on disk when the first call finished.
        auto reloaded = runTask(PreferenceStore::load(fixture.home.path() + QStringLiteral("/prefs.json")));
        // The secure store is a new object that was never given the identity, so the value can
        // come from the preference file only.
        DeviceIdentityStore afterRestart(reloaded, std::make_shared<RefusingSecureStore>());
        QCOMPARE(runTask(afterRestart.deviceIdentity()), first);
        // Sign-out leaves it.
        runTask(fixture.get<AuthRepository>()->signOut(true));
        QCOMPARE(fixture.preferences->getString(DeviceIdentityStore::kKey), std::optional<QString>(first));
    }

    // Exactly 64 lower-case hexadecimal digits, nothing before or after.
    void identityPattern_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("wellFormed");
        // Sixteen digits repeated four times give the 64, using each allowed character.
        const QString valid = QStringLiteral("0123456789abcdef").repeated(4);
        QTest::newRow("64 digits") << valid << true;
        QTest::newRow("63 digits") << valid.left(63) << false;
        QTest::newRow("65 digits") << valid + u'0' << false;
        QTest::newRow("upper-case letter") << valid.left(63) + u'F' << false;
        // In a regular expression "$" also matches just before a final line end, so a pattern that
        // ends with it would accept this one. The identity goes into requests and must be matched
        // to its true end.
        QTest::newRow("line end after") << valid + u'\n' << false;
        QTest::newRow("line end before") << u'\n' + valid << false;
        QTest::newRow("carriage return and line end after") << valid + QStringLiteral("\r\n") << false;
        QTest::newRow("blank after") << valid + u' ' << false;
    }

    void identityPattern()
    {
        QFETCH(QString, identity);
        QFETCH(bool, wellFormed);
        QCOMPARE(DeviceIdentityStore::isWellFormed(identity), wellFormed);
    }

    void newIdentitiesAreRandomHex()
    {
        QSet<QString> seen;
        // With 64 random hexadecimal digits a repeat among 200 is practically impossible, so a
        // smaller set would point to a poor random source.
        for (int i = 0; i < 200; ++i) {
            const QString identity = DeviceIdentityStore::newIdentity();
            QVERIFY2(DeviceIdentityStore::isWellFormed(identity), qPrintable(identity));
            seen.insert(identity);
        }
        QCOMPARE(seen.size(), 200);
    }

    // What the two stores hold before, and which copy is returned.
    void deviceIdentityIsRepairedFromTheKeyring_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("secure");
        QTest::addColumn<bool>("secureReturned");

        const QString valid = QString(64, u'7');
        // Upper-casing leaves the digit 7 as it is; the replacement then gives 64 times "A", which
        // has the right length and is wrong only in its case.
        QTest::newRow("upper-case preference, valid backup") << valid.toUpper().replace(u'7', u'A') << valid << true;
        QTest::newRow("short preference, valid backup") << "abc123" << valid << true;
        // An empty value means that the test stores no entry at all, not an empty one.
        QTest::newRow("both missing") << "" << "" << false;
        QTest::newRow("both malformed") << "xyz" << "ABCDEF" << false;
        QTest::newRow("preference with a line end, valid backup") << valid + u'\n' << valid << true;
        // Neither copy is usable, so a new identity must be made. Returning the backup with its
        // line end cut off is not expected.
        QTest::newRow("both with a line end") << valid + u'\n' << valid + u'\n' << false;
    }

    void deviceIdentityIsRepairedFromTheKeyring()
    {
        if (!keyringAvailable())
            QSKIP("needs the test keyring (scripts/lib/run-suite)");
        QFETCH(QString, preference);
        QFETCH(QString, secure);
        QFETCH(bool, secureReturned);
        auto store = keyring();
        // The keyring outlives the process, so an entry from an earlier run could be taken for
        // this row's backup.
        runTask(store->remove(DeviceIdentityStore::kKey));
        if (!secure.isEmpty())
            runTask(store->write(DeviceIdentityStore::kKey, secure));
        // The fixture gets the same store object that the test reads afterwards. Both copies are
        // in place before the first deviceIdentity call, which is where the repair happens.
        PasswordFixture fixture(service, store);
        if (!preference.isEmpty())
            fixture.preferences->setString(DeviceIdentityStore::kKey, preference);

        const QString identity = runTask(fixture.get<DeviceIdentityStore>()->deviceIdentity());
        QVERIFY(DeviceIdentityStore::isWellFormed(identity));
        if (secureReturned)
            QCOMPARE(identity, secure);
        else
            QVERIFY(identity != secure);
        // Both copies hold it afterwards.
        QCOMPARE(fixture.preferences->getString(DeviceIdentityStore::kKey), std::optional<QString>(identity));
        QCOMPARE(runTask(store->read(DeviceIdentityStore::kKey)), std::optional<QString>(identity));
        // A failed check returns before this line, which is why the entry is also removed at the
        // start.
        runTask(store->remove(DeviceIdentityStore::kKey));
    }

    void refusedPreferenceWriteGivesTheGenericMessage()
    {
        PasswordFixture fixture(service, std::make_shared<RefusingSecureStore>());
        // A folder that cannot exist (its parent is a file): every write of the store fails.
        writeRaw(fixture.home.path() + QStringLiteral("/blocker"), "file");
        auto blocked = runTask(PreferenceStore::load(fixture.home.path() + QStringLiteral("/blocker/prefs.json")));
        // Put together by hand because the registered repository would use the fixture's working
        // preferences. Only the API comes from the fixture.
        auto repository = std::make_shared<PasswordResetRepository>(
            fixture.get<PasswordResetApi>(), std::make_shared<DeviceIdentityStore>(blocked, std::make_shared<RefusingSecureStore>()));
        PasswordResetService reset(repository);
        // The address is valid and the service works, so the message can come only from the failed
        // save. The identity is stored before the code request goes out, and the error ends the
        // step there: an identity that could not be kept would differ at the next start.
        QCOMPARE(messageOf(reset.requestCode(QStringLiteral("hocvien1@zxrstudy.example"))), kGeneric);
        QCOMPARE(service.requestsTo(kApiPrefix).size(), 0);
    }
};

// The tasks wait for network answers and so need an event loop, but nothing here is drawn.
QTEST_GUILESS_MAIN(TestPasswordResetService)
#include "tst_password_reset_service.moc"
