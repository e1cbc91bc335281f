/*
 * Feeds sample server answers to the account parsers and compares what they make of them: a
 * session, a lock flag, cookie tokens or a validity verdict. The masking of session ids and the
 * login form's field checks are tested in the same way. Most tests come in pairs, where a slot
 * ending in _data fills a table and the slot it is named after runs once per row, fetching columns
 * by name. No server takes part; each input is a literal in the test.
 */
#include "accounts/auth_answers.h"
#include "accounts/login_controller.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Text that is not a JSON object yields an empty object instead of an error, so a typo in a
// literal shows up as missing keys.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class TestAuthAnswers : public QObject
{
    Q_OBJECT

private slots:
    void loginAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("idUser");

        QTest::newRow("number") << R"({"Login":1,"IDUser":101,"UserName":"hocvien1","Name":"A"})" << true << "101";
        QTest::newRow("text with spaces") << R"({"Login":" 1 ","IDUser":" 101 "})" << true << "101";
        // 1.7 is accepted because the fraction is dropped, giving 1. Rounding would give 2, which
        // the "login two" row rejects.
        QTest::newRow("float login") << R"({"Login":1.7,"IDUser":"5"})" << true << "5";
        QTest::newRow("login zero") << R"({"Login":0,"IDUser":"101"})" << false << "";
        QTest::newRow("login two") << R"({"Login":2,"IDUser":"101"})" << false << "";
        QTest::newRow("login missing") << R"({"IDUser":"101"})" << false << "";
        QTest::newRow("login not a number") << R"({"Login":"yes","IDUser":"101"})" << false << "";
        // The id is trimmed before the emptiness check, so three spaces count as no id and the
        // login fails even though Login is 1.
        QTest::newRow("blank id") << R"({"Login":1,"IDUser":"   "})" << false << "";
        QTest::newRow("no id") << R"({"Login":1})" << false << "";
        QTest::newRow("null id") << R"({"Login":1,"IDUser":null})" << false << "";
    }

    void loginAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        const auto session = readLoginAnswer(QJsonDocument::fromJson(answer.toUtf8()).object());
        QCOMPARE(session.has_value(), accepted);
        // Rejected rows have no session to look into, so their empty idUser column is never
        // compared.
        if (session) {
            QTEST(session->idUser, "idUser");
            // A login answer alone leaves these three unset; the cookie answer is what fills in
            // the tokens, as cookieAnswerNeedsBothTokens shows.
            QVERIFY(!session->idCookie && !session->tokenLogin && !session->phpSessionId);
        }
    }

    void loginAnswerReadsNamesAndGroups()
    {
        const auto session = readLoginAnswer(object("{\"Login\":1,\"IDUser\":\"7\",\"UserName\":\" hv \",\"Name\":\"Học Viên\","
                                                    "\"MessengerGroupUrl\":\"  https://m.me/g  \",\"ZaloGroupUrl\":\"  \"}"));
        QVERIFY(session);
        // The user name keeps its surrounding spaces, unlike the group links below, which are
        // trimmed. A link that is blank after trimming becomes nullopt, just like one sent as
        // null.
        QCOMPARE(session->userName, QStringLiteral(" hv "));
        QCOMPARE(session->name, QStringLiteral("Học Viên"));
        QCOMPARE(session->messengerGroupUrl, std::optional<QString>(QStringLiteral("https://m.me/g")));
        QCOMPARE(session->zaloGroupUrl, std::nullopt);
        const auto noGroups = readLoginAnswer(object(R"({"Login":1,"IDUser":"7","MessengerGroupUrl":null})"));
        QCOMPARE(noGroups->messengerGroupUrl, std::nullopt);
        QCOMPARE(noGroups->userName, QString());
    }

    void lockedAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("locked");
        QTest::newRow("isLock 1") << R"({"isLock":1})" << true;
        QTest::newRow("isLock text") << R"({"isLock":"1"})" << true;
        QTest::newRow("IsLock only") << R"({"IsLock":1})" << true;
        // A null isLock counts as absent, so the reader falls back to IsLock.
        QTest::newRow("isLock null, IsLock 1") << R"({"isLock":null,"IsLock":1})" << true;
        // A real value in isLock settles the matter, even 0; the fallback key is not consulted and
        // the account is not locked.
        QTest::newRow("isLock 0 wins") << R"({"isLock":0,"IsLock":1})" << false;
        QTest::newRow("missing") << R"({})" << false;
        QTest::newRow("garbage") << R"({"isLock":"locked"})" << false;
    }

    void lockedAnswer()
    {
        QFETCH(QString, answer);
        QTEST(readLockedAnswer(QJsonDocument::fromJson(answer.toUtf8()).object()), "locked");
    }

    void cookieAnswerNeedsBothTokens()
    {
        const UserSession session{QStringLiteral("7")};
        QVERIFY(applyCookieAnswer(session, object(R"({"IDCookie":"c","newToken":"t"})")).hasCookieTokens());
        // The missing newToken is stored as a present but empty string, not as nullopt.
        // hasCookieTokens() therefore cannot rely on the optional merely having a value.
        const UserSession onlyId = applyCookieAnswer(session, object(R"({"IDCookie":"c"})"));
        QVERIFY(!onlyId.hasCookieTokens());
        QCOMPARE(onlyId.tokenLogin, std::optional<QString>(QString()));
    }

    void sessionValidity_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("validity"); // 1 valid, 0 not valid, -1 undetermined

        QTest::newRow("flag true") << R"({"valid":true})" << 1;
        QTest::newRow("flag false") << R"({"valid":false})" << 0;
        QTest::newRow("number 1") << R"({"valid":1})" << 1;
        // Numbers lose their fraction first, so 1.9 becomes 1 and is valid. A whole number other
        // than 1, such as 2, is a definite "not valid".
        QTest::newRow("number 1.9") << R"({"valid":1.9})" << 1;
        QTest::newRow("number 0") << R"({"valid":0})" << 0;
        QTest::newRow("number 2") << R"({"valid":2})" << 0;
        QTest::newRow("text 1") << R"({"valid":" 1 "})" << 1;
        QTest::newRow("text TRUE") << R"({"valid":" TRUE"})" << 1;
        QTest::newRow("text 0") << R"({"valid":"0"})" << 0;
        QTest::newRow("text False") << R"({"valid":"False"})" << 0;
        // Unknown text gives no verdict, unlike an unexpected number. Keeping "undetermined" apart
        // from "not valid" stops an odd answer from being read as an ended session.
        QTest::newRow("text yes") << R"({"valid":"yes"})" << -1;
        QTest::newRow("null") << R"({"valid":null})" << -1;
        QTest::newRow("list") << R"({"valid":[false]})" << -1;
        QTest::newRow("no valid key") << R"({"ok":false})" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blanks") << "  \n " << -1;
        // The text must parse as a JSON object; finding valid:false somewhere inside it is not
        // enough. The list in the next row fails for the same reason, although its element has the
        // key.
        QTest::newRow("not json") << "<html>valid:false</html>" << -1;
        QTest::newRow("json list") << R"([{"valid":false}])" << -1;
        QTest::newRow("padded object") << "  {\"valid\":false}\n" << 0;
    }

    void sessionValidity()
    {
        QFETCH(QString, answer);
        QFETCH(int, validity);
        const std::optional<bool> read = readSessionValidity(answer);
        // An empty optional maps to -1, so that all three outcomes fit in one int column.
        QCOMPARE(read.has_value() ? int(*read) : -1, validity);
    }

    void masking_data()
    {
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("masked");
        QTest::newRow("empty") << "" << "none";
        // The tail appears only from four characters on: "abc" is replaced by asterisks, while
        // "abcd" is shown in full. Longer ids show their length and last four characters, so 26
        // characters ending in y0z1 give "len=26,tail=y0z1".
        QTest::newRow("three") << "abc" << "len=3,tail=****";
        QTest::newRow("four") << "abcd" << "len=4,tail=abcd";
        QTest::newRow("php id") << "q9v7k2m4n6p8r0s2t4u6w8y0z1" << "len=26,tail=y0z1";
    }

    void masking()
    {
        QFETCH(QString, sessionId);
        QTEST(maskSessionId(sessionId), "masked");
    }

    void loginFormChecks_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userNameError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("fine") << "hocvien1" << "matkhau123" << "" << "";
        QTest::newRow("empty") << "" << "" << "Nhập tên đăng nhập" << "Nhập mật khẩu";
        // Only the name is trimmed before the check. Three spaces are a missing name but an
        // acceptable password, since spaces may belong to it.
        QTest::newRow("blank name, blank password") << "   " << "   " << "Nhập tên đăng nhập" << "";
    }

    void loginFormChecks()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        // The factory hands out a null AuthService, so both checks have to work from the text
        // alone.
        LoginController controller([] { return std::shared_ptr<AuthService>(); });
        QTEST(controller.userNameError(userName), "userNameError");
        QTEST(controller.passwordError(password), "passwordError");
    }
};

QTEST_GUILESS_MAIN(TestAuthAnswers)
#include "tst_auth_answers.moc"
