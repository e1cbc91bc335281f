/*
 * Runs AuthService::changePassword against a fake HTTP service that the tests here share. A
 * typical test builds an AccountsFixture on that service with a chosen secure store, fetches the
 * AuthService and makes the change through failureOfChange, which turns the outcome into a string
 * that is empty on success. The service's request log then shows what was sent, and its control
 * calls arm faults. A successful change alters the account on the service, so init() resets it
 * before each test and data row.
 */
#include "accounts/auth_error.h"
#include "accounts/auth_repository.h"
#include "accounts/auth_service.h"
#include "accounts/credentials_store.h"

#include "accounts_fixture.h"
#include "refusing_secure_store.h"

#include <QUrlQuery>
#include <QtTest>

namespace {

// Expected for an unknown result code as well as for transport failures, error statuses and
// answers that cannot be read as a result.
const QString kGeneric = QStringLiteral("Hệ thống đang có sự cố, xin hãy thử lại sau.");

// Runs one change to its end and returns the AuthError's message, or an empty string when nothing
// was thrown. One QCOMPARE can thus cover both outcomes: an expected "" means the change must
// succeed. Exceptions of other types are not caught and leave the helper.
QString failureOfChange(AuthService &service, const QString &idUser, const QString &oldPassword,
                        const QString &newPassword, const QString &confirmation, const QString &userName)
{
    try {
        // changePassword takes the new password before the old one, the reverse of this helper's
        // order. Both are QString, so a swap would still compile.
        runTask(service.changePassword(idUser, newPassword, oldPassword, confirmation, userName));
    } catch (const AuthError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The password change: the form's checks in their order, the request and its result codes, and
// the remembered password following the change.
class TestChangePassword : public QObject
{
    Q_OBJECT

    FakeService service;

    // Each call makes a new store object, but the entries live in the system keyring and outlast
    // the fixture that wrote them.
    std::shared_ptr<SecureStore> keyring() { return std::make_shared<KeychainSecureStore>(testKeychainService()); }
    // Looks at the environment only and opens no connection to the bus.
    bool keyringAvailable() const { return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"); }

private slots:
    void initTestCase() { QVERIFY(service.isRunning()); }
    // Qt Test calls this before each data row, not once per function. Many rows change user 101
    // from matkhau123, which needs the starting password back, and the request counts need an
    // empty log.
    void init()
    {
        service.control(QStringLiteral("reset"));
        service.clearLog();
    }

    // Several rows break more than one rule; the message names the one to be reported first. Empty
    // fields come before length, and both length and same-as-old come before the mismatch.
    void checksRunInOrderAndSendNothing_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");

        const QString fiftyOne(51, u'x');
        QTest::newRow("all empty: old first") << "" << "" << "" << "Vui lòng nhập mật khẩu cũ";
        QTest::newRow("new empty") << "matkhau123" << "" << "" << "Vui lòng nhập mật khẩu mới";
        // "abc" is also too short, but the missing confirmation is reported first.
        QTest::newRow("confirmation empty") << "matkhau123" << "abc" << "" << "Vui lòng nhập mật khẩu xác nhận";
        // Five blanks pass the empty check and then fail on length, 5 being below 6. The single
        // blank given as old password counts as filled in, and the differing "x" is not reached.
        QTest::newRow("blanks are not empty, but short") << " " << "     " << "x" << "Độ dài mật khẩu mới phải từ 6 đến 50 ký tự.";
        QTest::newRow("5 characters") << "matkhau123" << "abcde" << "abcde" << "Độ dài mật khẩu mới phải từ 6 đến 50 ký tự.";
        QTest::newRow("51 characters") << "matkhau123" << fiftyOne << fiftyOne << "Độ dài mật khẩu mới phải từ 6 đến 50 ký tự.";
        QTest::newRow("same as old before mismatch") << "matkhau123" << "matkhau123" << "khac" << "Mật khẩu mới phải khác mật khẩu cũ";
        QTest::newRow("new and confirmation equal the old") << "matkhau123" << "matkhau123" << "matkhau123" << "Mật khẩu mới phải khác mật khẩu cũ";
        QTest::newRow("mismatch") << "matkhau123" << "moi123456" << "moi12345" << "Mật khẩu xác nhận không trùng khớp";
        // 10 characters against 9: the blank is not trimmed away before the comparison.
        QTest::newRow("trailing blank counts") << "matkhau123" << "moi123456" << "moi123456 " << "Mật khẩu xác nhận không trùng khớp";
    }

    void checksRunInOrderAndSendNothing()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto auth = fixture.get<AuthService>();
        QCOMPARE(failureOfChange(*auth, QStringLiteral("101"), oldPassword, newPassword, confirmation,
                                 QStringLiteral("hocvien1")),
                 message);
        // The message alone does not show where the change stopped; the empty log proves that no
        // request was made.
        QCOMPARE(service.requestsTo(QStringLiteral("/ostrevan/api/users/changePassword")).size(), 0);
    }

    void boundsAreAccepted_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("6") << 6;
        QTest::newRow("50") << 50;
    }

    // Calls the static check directly, without the service; std::nullopt means that no rule was
    // broken. With the rows for 5 and 51 characters above, 6 and 50 fix both ends of the allowed
    // range.
    void boundsAreAccepted()
    {
        QFETCH(int, length);
        const QString password(length, u'k');
        QCOMPARE(AuthService::changePasswordError(QStringLiteral("old"), password, password), std::nullopt);
    }

    // The user ID selects the shape of the answer: the code comes under "ID" for 101 and under
    // "Id" for 102, and both spellings must be understood.
    void answersGiveTheirMessages_data()
    {
        QTest::addColumn<QString>("idUser");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("message");

        QTest::newRow("success under ID") << "101" << "matkhau123" << "";
        QTest::newRow("success under Id") << "102" << "matkhau456" << "";
        QTest::newRow("PassFail under ID") << "101" << "sai-mat-khau" << "Mật khẩu không đúng.";
        QTest::newRow("PassFail under Id only") << "102" << "sai-mat-khau" << "Mật khẩu không đúng.";
        QTest::newRow("unknown code") << "999" << "matkhau123" << kGeneric;
    }

    void answersGiveTheirMessages()
    {
        QFETCH(QString, idUser);
        QFETCH(QString, oldPassword);
        QFETCH(QString, message);
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto auth = fixture.get<AuthService>();
        QCOMPARE(failureOfChange(*auth, idUser, oldPassword, QStringLiteral("moi-mat-khau"),
                                 QStringLiteral("moi-mat-khau"), QString()),
                 message);
        const QJsonArray sent = service.requestsTo(QStringLiteral("/ostrevan/api/users/changePassword"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].toObject().value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
        const QUrlQuery body(sent[0].toObject().value(QStringLiteral("body")).toString());
        QStringList names;
        for (const auto &item : body.queryItems())
            names << item.first;
        // Order counts as well as names. The confirmation and the user name must not be sent.
        QCOMPARE(names, (QStringList{"idUser", "passwordOld", "passwordNew"}));
    }

    // A status of 0 or an empty body means that the row leaves that field out of the fault.
    void badAnswersAndDeadServiceGiveTheGenericMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");

        QTest::newRow("down") << "down" << 0 << "";
        QTest::newRow("html") << "html" << 0 << "";
        QTest::newRow("garbage") << "garbage" << 0 << "";
        // The status outranks the body: SUCCESS under 503 is still a failure.
        QTest::newRow("server error") << "status" << 503 << "{\"ID\":\"SUCCESS\"}";
        // Result codes are compared with case, so "success" is an unknown code.
        QTest::newRow("lower-case success") << "status" << 200 << "{\"ID\":\"success\"}";
        QTest::newRow("null ID, no Id") << "status" << 200 << "{\"ID\":null}";
        QTest::newRow("not an object") << "status" << 200 << "[\"SUCCESS\"]";
    }

    void badAnswersAndDeadServiceGiveTheGenericMessage()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, body);
        QJsonObject fault{{"path", "/ostrevan/api/users/changePassword"}, {"kind", kind}};
        if (status)
            fault.insert(QStringLiteral("status"), status);
        if (!body.isEmpty())
            fault.insert(QStringLiteral("body"), body);
        // The fault has to be in place before the request arrives, and after init(), whose reset
        // comes first.
        service.control(QStringLiteral("fault"), fault);
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto auth = fixture.get<AuthService>();
        QCOMPARE(failureOfChange(*auth, QStringLiteral("101"), QStringLiteral("matkhau123"), QStringLiteral("moi-mat-khau"),
                                 QStringLiteral("moi-mat-khau"), QStringLiteral("hocvien1")),
                 kGeneric);
    }

    // Remembered (user, password) before the change, the page's user name, and the password
    // remembered afterwards.
    void rememberedPasswordFollowsOnlyTheSameUser_data()
    {
        QTest::addColumn<QString>("rememberedUser");
        QTest::addColumn<QString>("pageUser");
        QTest::addColumn<QString>("expectedPassword");

        QTest::newRow("same user") << "hocvien1" << "hocvien1" << "moi-mat-khau";
        // Names match after trimming and without regard to case: " hocVIEN1 " and "HocVien1" are
        // one user.
        QTest::newRow("same user, other letter case and blanks") << "HocVien1" << " hocVIEN1 " << "moi-mat-khau";
        // With no name to compare, the remembered entry is still updated.
        QTest::newRow("page without a user name") << "hocvien1" << "" << "moi-mat-khau";
        QTest::newRow("another user stays") << "hocvien2" << "hocvien1" << "matkhau456";
        // A change must not create an entry; the empty expected password stands for nothing
        // remembered.
        QTest::newRow("nothing remembered") << "" << "hocvien1" << "";
    }

    void rememberedPasswordFollowsOnlyTheSameUser()
    {
        if (!keyringAvailable())
            QSKIP("needs the test keyring (scripts/lib/run-suite)");
        QFETCH(QString, rememberedUser);
        QFETCH(QString, pageUser);
        QFETCH(QString, expectedPassword);
        AccountsFixture fixture(service, keyring());
        auto auth = fixture.get<AuthService>();
        auto credentials = fixture.get<CredentialsStore>();
        // A run that stopped at a failed check may have left an entry behind, as QCOMPARE returns
        // before the clear() at the end.
        runTask(credentials->clear());
        // hocvien2 gets a password of its own, so the row "another user stays" can tell an
        // untouched entry from an overwritten one.
        if (!rememberedUser.isEmpty())
            runTask(credentials->save(rememberedUser, rememberedUser == QLatin1String("hocvien2")
                                                          ? QStringLiteral("matkhau456")
                                                          : QStringLiteral("matkhau123")));

        QCOMPARE(failureOfChange(*auth, QStringLiteral("101"), QStringLiteral("matkhau123"), QStringLiteral("moi-mat-khau"),
                                 QStringLiteral("moi-mat-khau"), pageUser),
                 QString());

        const std::optional<RememberedCredentials> after = runTask(credentials->read());
        QCOMPARE(after.has_value(), !expectedPassword.isEmpty());
        if (after) {
            // The name stays as it was saved: "HocVien1" is not replaced by the page's " hocVIEN1
            // ".
            QCOMPARE(after->userName, rememberedUser);
            QCOMPARE(after->password, expectedPassword);
        }
        // The password never lands in the preference file.
        QVERIFY(!readRaw(fixture.home.path() + QStringLiteral("/prefs.json")).contains("moi-mat-khau"));
        runTask(credentials->clear());
    }

    void changeKeepsTheSessionAndTheNewPasswordSignsIn()
    {
        AccountsFixture fixture(service, std::make_shared<RefusingSecureStore>());
        auto auth = fixture.get<AuthService>();
        runTask(auth->signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), false));
        QCOMPARE(failureOfChange(*auth, QStringLiteral("101"), QStringLiteral("matkhau123"), QStringLiteral("moi-mat-khau"),
                                 QStringLiteral("moi-mat-khau"), QStringLiteral("hocvien1")),
                 QString());
        // Still signed in: the session check passes.
        runTask(fixture.get<AuthRepository>()->checkSession());

        // A second fixture signs in from its own state, so success shows that the service itself
        // holds the new password.
        AccountsFixture other(service, std::make_shared<RefusingSecureStore>());
        QCOMPARE(runTask(other.get<AuthRepository>()->signIn(QStringLiteral("hocvien1"), QStringLiteral("moi-mat-khau"))).idUser,
                 QStringLiteral("101"));
    }
};

// The tasks need an event loop but no window. The .moc include is required because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChangePassword)
#include "tst_change_password.moc"
