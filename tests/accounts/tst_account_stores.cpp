/*
 * Checks how accounts data is parsed, stored and forgotten: the session record, the session key
 * and the remembered credentials. Each test that stores something works on a preference file in
 * its own temporary home, and loading that file a second time stands in for an app restart. The
 * credentials tests use the real keyring when a session bus is present, and otherwise stores that
 * refuse access or leave chosen keys unanswered, to show that keyring trouble does not reach the
 * caller.
 */
#include "accounts/credentials_store.h"
#include "accounts/session_key_holder.h"
#include "accounts/session_store.h"
#include "accounts/user_session.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"
#include "support/test_env.h"

#include "memory_secure_store.h"
#include "refusing_secure_store.h"
#include "support/run_task.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Apart from the app's entries and from other test programs sharing the keyring.
QString testService()
{
    return QStringLiteral("ZXR Study tests ") + QCoreApplication::applicationName();
}

QString prefPath(const TestHome &home)
{
    return home.path() + QStringLiteral("/prefs.json");
}

std::shared_ptr<PreferenceStore> loadPrefs(const TestHome &home)
{
    // Makes a new store object from the file, so a second call in one test shows what really
    // reached the disk.
    return runTask(PreferenceStore::load(prefPath(home)));
}

} // namespace

// Each private slot is a test; one whose name ends in _data supplies the rows for the slot of the
// same name without that ending.
class TestAccountStores : public QObject
{
    Q_OBJECT

    bool keyringAvailable() const { return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"); }

private slots:
    // The hasPhpSession column tells an absent value from an empty one, which the text column
    // alone would show alike.
    void userSessionReadsJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("idUser");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasPhpSession");
        QTest::addColumn<QString>("phpSession");

        QTest::newRow("full") << R"({"idUser":"101","userName":"hv","name":"Hoc Vien","phpSessionId":"abc"})"
                              << "101" << "Hoc Vien" << true << "abc";
        // A numeric id is read as its text, 101 becoming "101", and a null name becomes an empty
        // text.
        QTest::newRow("number id") << R"({"idUser":101,"name":null})" << "101" << "" << false << "";
        QTest::newRow("missing keys") << R"({})" << "" << "" << false << "";
        QTest::newRow("null optional") << R"({"idUser":"7","phpSessionId":null})" << "7" << "" << false << "";
        // An empty text is still a value: the optional is set and holds "", unlike the null row
        // above.
        QTest::newRow("empty optional stays") << R"({"idUser":"7","phpSessionId":""})" << "7" << "" << true << "";
    }

    void userSessionReadsJson()
    {
        QFETCH(QString, json);
        const UserSession session = UserSession::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        QTEST(session.idUser, "idUser");
        QTEST(session.name, "name");
        QTEST(session.phpSessionId.has_value(), "hasPhpSession");
        // Rows without a session id carry "" only as a filler, so the text is compared just when
        // there is one.
        if (session.phpSessionId)
            QTEST(*session.phpSessionId, "phpSession");
        // No row contains this key, so it must stay unset throughout.
        QCOMPARE(session.idCookie, std::nullopt);
    }

    void userSessionWritesEveryKeyWithNulls()
    {
        UserSession session{QStringLiteral("5"), QStringLiteral("u"), QStringLiteral("n")};
        session.idCookie = QStringLiteral("c");
        const QJsonObject json = session.toJson();
        // The count covers keys whose value is null, so adding or dropping a field in toJson()
        // means changing this number.
        QCOMPARE(json.keys().size(), 8);
        QVERIFY(json.value(QStringLiteral("phpSessionId")).isNull());
        QCOMPARE(json.value(QStringLiteral("idCookie")).toString(), QStringLiteral("c"));
        // The nulls written above must read back as unset optionals, or the two sessions would
        // differ.
        QCOMPARE(UserSession::fromJson(json), session);
    }

    void withWebSessionReplacesOnlyGivenValues()
    {
        // The last two values are the cookie id and the login token, in that order, which together
        // make hasCookieTokens() true.
        UserSession session{QStringLiteral("5"), QStringLiteral("u"), QStringLiteral("n"), QStringLiteral("ck"),
                            QStringLiteral("tk")};
        QVERIFY(session.hasCookieTokens());
        // An argument of std::nullopt means "keep": the cookie and token survive while the session
        // id is filled in.
        const UserSession withSid = session.withWebSession(std::nullopt, std::nullopt, QStringLiteral("sid"));
        QCOMPARE(withSid.idCookie, std::optional<QString>(QStringLiteral("ck")));
        QCOMPARE(withSid.tokenLogin, std::optional<QString>(QStringLiteral("tk")));
        QCOMPARE(withSid.phpSessionId, std::optional<QString>(QStringLiteral("sid")));
        QCOMPARE(withSid.userName, session.userName);

        // An empty text, unlike std::nullopt, does replace the old value, and a session with an
        // empty token no longer counts as having cookie tokens.
        UserSession emptyToken = session.withWebSession(std::nullopt, QString(), std::nullopt);
        QVERIFY(!emptyToken.hasCookieTokens());
    }

    // An empty idUser column means that read() must return no session at all, not a session with
    // an empty id.
    void sessionStoreReadsOnlyUsableSessions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("idUser");

        QTest::newRow("object") << R"({"idUser":"101","userName":"hocvien1"})" << "101";
        QTest::newRow("empty text") << "" << "";
        QTest::newRow("not json") << "idUser=101" << "";
        // This row and the next are valid JSON but not objects, so parsing succeeds and the shape
        // has to be refused.
        QTest::newRow("json list") << R"([{"idUser":"101"}])" << "";
        QTest::newRow("json text") << R"("101")" << "";
        QTest::newRow("empty idUser") << R"({"idUser":"","userName":"x"})" << "";
        QTest::newRow("no idUser") << R"({"userName":"x"})" << "";
        QTest::newRow("null idUser") << R"({"idUser":null})" << "";
    }

    void sessionStoreReadsOnlyUsableSessions()
    {
        QFETCH(QString, stored);
        QFETCH(QString, idUser);
        TestHome home;
        auto prefs = loadPrefs(home);
        // Written straight to the preference, past SessionStore::save(), so that text which save()
        // would not produce can be tested.
        prefs->setString(SessionStore::kSessionKey, stored);
        SessionStore store(prefs);
        const std::optional<UserSession> session = store.read();
        QCOMPARE(session.has_value(), !idUser.isEmpty());
        if (session)
            QCOMPARE(session->idUser, idUser);
    }

    void sessionStoreSavesAndClearsAcrossReloads()
    {
        TestHome home;
        auto prefs = loadPrefs(home);
        SessionStore store(prefs);
        // A fresh home has no record, which is no session rather than an error.
        QCOMPARE(store.read(), std::nullopt);

        UserSession session{QStringLiteral("101"), QStringLiteral("hocvien1"), QStringLiteral("Học Viên")};
        session.idCookie = QStringLiteral("ck-1");
        session.tokenLogin = QStringLiteral("tk-1");
        session.phpSessionId = QStringLiteral("sid-1");
        session.zaloGroupUrl = QStringLiteral("https://zalo.me/g/1");
        runTask(store.save(session));
        // The same store object still returns the web credentials, which it holds in memory beside
        // the file.
        QCOMPARE(store.read(), std::optional<UserSession>(session));

        // The web session credentials are this run's only: the file never holds them.
        auto reloaded = loadPrefs(home);
        // What a restart should find: the saved session less its three web credentials, with the
        // other fields, the group address included, unchanged.
        UserSession written = session;
        written.idCookie.reset();
        written.tokenLogin.reset();
        written.phpSessionId.reset();
        QCOMPARE(SessionStore(reloaded).read(), std::optional<UserSession>(written));
        QCOMPARE(reloaded->getBool(SessionStore::kLoggedInKey), std::optional<bool>(true));
        // Searches the raw bytes, since a credential left under some other key would not show up
        // in the parsed session.
        for (const char *secret : {"ck-1", "tk-1", "sid-1"})
            QVERIFY2(!readRaw(home.path() + QStringLiteral("/prefs.json")).contains(secret), secret);
        // A record stored by someone else is not completed with this run's credentials.
        prefs->setString(SessionStore::kSessionKey, QStringLiteral(R"({"idUser":"101","userName":"khac"})"));
        // The user id still matches, 101 in both, and only the user name differs; that is enough
        // to keep the credentials in memory away from this record.
        QCOMPARE(store.read()->phpSessionId, std::nullopt);

        runTask(store.clear());
        auto cleared = loadPrefs(home);
        QVERIFY(!cleared->contains(SessionStore::kSessionKey));
        // Clearing removes the session record but leaves the logged-in flag in place, set to
        // false.
        QCOMPARE(cleared->getBool(SessionStore::kLoggedInKey), std::optional<bool>(false));
    }

    void sessionWithoutPhpSessionWritesNullBack()
    {
        TestHome home;
        auto prefs = loadPrefs(home);
        // The stored record has no phpSessionId key at all, unlike one that holds a null.
        prefs->setString(SessionStore::kSessionKey, QStringLiteral(R"({"idUser":"9","userName":"a","name":"b"})"));
        SessionStore store(prefs);
        const auto session = store.read();
        QVERIFY(session && !session->phpSessionId);
        runTask(store.save(*session));
        const QJsonObject written =
            QJsonDocument::fromJson(prefs->getString(SessionStore::kSessionKey)->toUtf8()).object();
        // Both checks are needed, because value() on a missing key gives undefined, and a record
        // without the key must not pass for one holding null.
        QVERIFY(written.contains(QStringLiteral("phpSessionId")));
        QVERIFY(written.value(QStringLiteral("phpSessionId")).isNull());
    }

    void sessionKeysAreFreshLowerHex()
    {
        SessionKeyHolder holder;
        QCOMPARE(holder.currentKey(), std::nullopt);
        const QString first = holder.newKey();
        const QString second = holder.newKey();
        // 64 hexadecimal digits stand for 32 bytes; upper-case digits would fail the match.
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        QVERIFY(hex.match(first).hasMatch());
        QVERIFY(hex.match(second).hasMatch());
        QVERIFY(first != second);
        // A new key replaces the one before it, so the holder answers with the second, and with
        // none after forget().
        QCOMPARE(holder.currentKey(), std::optional<QString>(second));
        holder.forget();
        QCOMPARE(holder.currentKey(), std::nullopt);
    }

    void credentialsRoundTripThroughTheKeyring()
    {
        if (!keyringAvailable())
            QSKIP("needs the session bus with a keyring (scripts/lib/run-suite)");
        TestHome home;
        auto prefs = loadPrefs(home);
        auto secure = std::make_shared<KeychainSecureStore>(testService());
        CredentialsStore store(prefs, secure);

        // The user name is stored trimmed, but the password keeps its outer spaces, as they may be
        // part of it.
        runTask(store.save(QStringLiteral("  hocvien1  "), QStringLiteral(" matkhau 123 ")));
        QCOMPARE(prefs->getString(CredentialsStore::kUserKey), std::optional<QString>(QStringLiteral("hocvien1")));
        // The password must go to the keyring alone and never into the preference file.
        QVERIFY(!prefs->contains(CredentialsStore::kPasswordKey));
        QCOMPARE(runTask(secure->read(CredentialsStore::kPasswordKey)),
                 std::optional<QString>(QStringLiteral(" matkhau 123 ")));

        // A fresh preference file (say, deleted by the student) is refilled from the keyring.
        prefs->remove(CredentialsStore::kUserKey);
        const auto remembered = runTask(store.read());
        QVERIFY(remembered);
        QCOMPARE(remembered->userName, QStringLiteral("hocvien1"));
        QCOMPARE(remembered->password, QStringLiteral(" matkhau 123 "));
        // Reading has a side effect: the name found in the keyring is written back to the
        // preferences.
        QCOMPARE(prefs->getString(CredentialsStore::kUserKey), std::optional<QString>(QStringLiteral("hocvien1")));

        runTask(store.clear());
        QCOMPARE(runTask(store.read()), std::nullopt);
        QVERIFY(!prefs->contains(CredentialsStore::kUserKey));
        // Asks the keyring directly, since store.read() returning nothing would not show that the
        // entry itself is gone.
        QCOMPARE(runTask(secure->read(CredentialsStore::kUserKey)), std::nullopt);
    }

    void legacyPasswordMovesToTheKeyring()
    {
        if (!keyringAvailable())
            QSKIP("needs the session bus with a keyring (scripts/lib/run-suite)");
        TestHome home;
        auto prefs = loadPrefs(home);
        // Sets up the older state by hand: the password lies in the preference file and has not
        // been copied to the keyring.
        prefs->setString(CredentialsStore::kUserKey, QStringLiteral("hocvien2"));
        prefs->setString(CredentialsStore::kPasswordKey, QStringLiteral("matkhau456"));
        auto secure = std::make_shared<KeychainSecureStore>(testService());
        CredentialsStore store(prefs, secure);

        const auto remembered = runTask(store.read());
        QCOMPARE(remembered, std::optional<RememberedCredentials>({QStringLiteral("hocvien2"), QStringLiteral("matkhau456")}));
        // Loads the file anew, so this proves that the password has left the disk and not just the
        // store in memory.
        QVERIFY(!loadPrefs(home)->contains(CredentialsStore::kPasswordKey));
        QCOMPARE(runTask(secure->read(CredentialsStore::kPasswordKey)),
                 std::optional<QString>(QStringLiteral("matkhau456")));
        // The keyring outlives the temporary home, so the entries have to be removed here or a
        // later test could find them.
        runTask(store.clear());
    }

    void refusingKeyringNeverFailsTheCaller()
    {
        TestHome home;
        auto prefs = loadPrefs(home);
        auto secure = std::make_shared<RefusingSecureStore>();
        CredentialsStore store(prefs, secure);

        // Must be announced before the call that logs it. It is also a check: Qt Test fails the
        // test if the expected warning does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^CredentialsStore secure mirror write failed: keyring refused")));
        runTask(store.save(QStringLiteral("hocvien1"), QStringLiteral("matkhau123")));
        QVERIFY(!prefs->contains(CredentialsStore::kPasswordKey));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^CredentialsStore secure read failed: keyring refused")));
        // The name is in the preferences but the password could not be saved anywhere, so there
        // are no complete credentials to return.
        QCOMPARE(runTask(store.read()), std::nullopt);

        // The removals are refused as well, yet the call must end without an exception and still
        // clear the preferences.
        runTask(store.clear());
        QVERIFY(!prefs->contains(CredentialsStore::kUserKey));
    }

    // "Forget me" with a keyring that leaves one removal unanswered: the other key goes anyway,
    // above all the password.
    void clearRemovesEachKeyWhateverTheOtherDoes_data()
    {
        QTest::addColumn<QString>("unansweredKey");
        QTest::addColumn<QString>("removedKey");
        QTest::newRow("user name unanswered") << CredentialsStore::kUserKey << CredentialsStore::kPasswordKey;
        QTest::newRow("password unanswered") << CredentialsStore::kPasswordKey << CredentialsStore::kUserKey;
    }
    // The two rows swap the roles of the keys, so the test holds whichever key clear() removes
    // first; stopping at the first failure would break one of them.
    void clearRemovesEachKeyWhateverTheOtherDoes()
    {
        QFETCH(QString, unansweredKey);
        QFETCH(QString, removedKey);
        TestHome home;
        auto prefs = loadPrefs(home);
        auto secure = std::make_shared<MemorySecureStore>();
        CredentialsStore store(prefs, secure);
        runTask(store.save(QStringLiteral("hocvien1"), QStringLiteral("matkhau123")));
        // One entry for the user name and one for the password, so both removals below have
        // something to remove.
        QCOMPARE(secure->values.size(), 2);

        // Blocked only after saving, as the writes of save() would otherwise fail for this key
        // too.
        secure->unanswered.insert(unansweredKey);
        runTask(store.clear());
        QVERIFY(!secure->values.contains(removedKey));
        // Shows that the removal really went unanswered, so the test did not pass with both
        // removals working.
        QVERIFY(secure->values.contains(unansweredKey));
        QVERIFY(!prefs->contains(CredentialsStore::kUserKey));
        QVERIFY(!prefs->contains(CredentialsStore::kPasswordKey));
    }

    void legacyPasswordStaysWhenTheKeyringRefuses()
    {
        TestHome home;
        auto prefs = loadPrefs(home);
        prefs->setString(CredentialsStore::kUserKey, QStringLiteral("hocvien2"));
        prefs->setString(CredentialsStore::kPasswordKey, QStringLiteral("matkhau456"));
        CredentialsStore store(prefs, std::make_shared<RefusingSecureStore>());
        // read() tries to move the old password to the keyring; the refusal is logged and the
        // password is returned all the same.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^CredentialsStore secure mirror write failed: ")));
        const auto remembered = runTask(store.read());
        QVERIFY(remembered);
        QCOMPARE(remembered->password, QStringLiteral("matkhau456"));
        // Not yet in a safe place: keep it rather than lose it.
        QVERIFY(prefs->contains(CredentialsStore::kPasswordKey));
    }
};

// Runs the tests with a QCoreApplication, which supplies the application name used above and needs
// no display. The moc file is included because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestAccountStores)
#include "tst_account_stores.moc"
