// A student's whole journey with the developer log at its most verbose: sign in (remembered),
// play a lesson video with its reports, reset the password by e-mail code, change it on the
// profile. Afterwards neither the log nor any file the app wrote in its home may hold a secret:
// a password, a web session cookie, tokenLogin, the per-sign-in signing key, the reset code or
// token.
#include "password/password_fixture.h"

#include "accounts/auth_flow.h"
#include "password/reset/password_reset_service.h"
#include "platform/recording_url_launcher.h"
#include "playback/playback_services.h"
#include "playback/player/playback_policy.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_repository.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"

#include <QDirIterator>
#include <QtTest>

#include <clocale>

using namespace std::chrono_literals;

namespace {

const QString kEmail = QStringLiteral("hocvien1@zxrstudy.example");

// A secret as it could be written: as is, or percent-encoded inside an address or a form.
QList<QByteArray> writtenForms(const QString &secret)
{
    const QByteArray utf8 = secret.toUtf8();
    QList<QByteArray> forms{utf8};
    if (const QByteArray encoded = QUrl::toPercentEncoding(secret); encoded != utf8)
        forms.append(encoded);
    return forms;
}

} // namespace

class TestSecrets : public QObject
{
    Q_OBJECT

    FakeService service{{QStringLiteral("--media"), testMediaDir()}};

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        initializeLibmpvBackend();
        QVERIFY(service.isRunning());
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs the session keyring (scripts/lib/run-suite provides one)");
    }

    void noSecretInTheLogOrAnyFile()
    {
        LogCapture log; // every category, debug lines included
        QVERIFY(QLoggingCategory::defaultCategory()->isDebugEnabled());
        QVERIFY(QLoggingCategory("zxr.playback.libmpv").isDebugEnabled());
        PasswordFixture fixture(service, std::make_shared<KeychainSecureStore>(testKeychainService()));
        auto &registry = ServiceRegistry::instance();
        registry.registerLazySingleton<PlaybackPolicy>([] { return std::make_shared<PlaybackPolicy>(); });
        registerPlaybackServices(registry);
        QVERIFY(fixture.jar->isPersistent());

        QMap<QString, QString> secrets; // what -> value
        auto keepCookies = [&] {
            for (const QNetworkCookie &cookie : fixture.jar->cookiesFor(QUrl(service.webBase() + QStringLiteral("/khoa-hoc")))) {
                const QString value = QString::fromUtf8(cookie.value());
                if (value.size() >= 8 && !secrets.values().contains(value)) // not the "remember me" flag
                    secrets.insert(QStringLiteral("cookie %1 (%2)").arg(QString::fromUtf8(cookie.name())).arg(secrets.size()), value);
            }
        };

        // Sign in, remembered.
        const QString firstPassword = QStringLiteral("matkhau123");
        secrets.insert(QStringLiteral("password"), firstPassword);
        AuthFlow flow(fixture.get<AuthService>(), fixture.get<SessionGuard>());
        flow.add(SignInRequested{QStringLiteral("hocvien1"), firstPassword, true});
        QTRY_COMPARE_WITH_TIMEOUT(flow.kind(), AuthFlow::Authenticated, 30000);
        const UserSession session = fixture.get<SessionStore>()->read().value();
        for (const auto &[what, value] : {std::pair{"tokenLogin", session.tokenLogin}, std::pair{"idCookie", session.idCookie},
                                          std::pair{"web session id", session.phpSessionId}}) {
            QVERIFY2(value && !value->isEmpty(), what);
            secrets.insert(QString::fromLatin1(what), *value);
        }
        const std::optional<QString> key = fixture.get<SessionKeyHolder>()->currentKey();
        QVERIFY(key && !key->isEmpty());
        secrets.insert(QStringLiteral("signing key"), *key);
        keepCookies();

        // Play a lesson video until a watch-time report went out; the position is saved.
        {
            PlayerLogic logic(fixture.get<PlayerRepository>());
            LibmpvVideoController::Options options;
            options.videoOutput = "null";
            options.audioOutput = "null";
            auto *driver = new PlayerStreamController(new LibmpvVideoController(options),
                                                      std::make_shared<ProgressStore>(fixture.preferences),
                                                      std::make_shared<RecordingUrlLauncher>());
            driver->setWatchTimeInterval(300ms);
            driver->setUserId(session.idUser);
            driver->setLogic(&logic);
            logic.loadVideo(session.idUser, QStringLiteral("KH01"), QStringLiteral("V1111"), QStringLiteral("Bài 1"));
            QTRY_VERIFY_WITH_TIMEOUT(driver->isOpened() && driver->controller()->isPlaying(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo(QStringLiteral("/viewtime/")).isEmpty(), 10000);
            secrets.insert(QStringLiteral("play token"), driver->record().tokenTwo);
            keepCookies();
            delete driver;
        }

        // Reset the password with the code "e-mailed" to the student.
        auto reset = fixture.get<PasswordResetService>();
        const CodeIssue issue = runTask(reset->requestCode(kEmail));
        const QString code = sentResetCode(service, kEmail);
        QCOMPARE(code.size(), 6);
        secrets.insert(QStringLiteral("reset code"), code);
        const ResetSession resetSession = runTask(reset->verifyCode(code, issue.email));
        secrets.insert(QStringLiteral("reset token"), resetSession.resetToken);
        const QString resetPassword = QStringLiteral("mật khẩu đặt lại 1");
        secrets.insert(QStringLiteral("reset password"), resetPassword);
        runTask(reset->setNewPassword(resetSession, resetPassword, resetPassword));

        // Change it on the profile; the remembered password follows.
        const QString changedPassword = QStringLiteral("doi-mat-khau-2");
        secrets.insert(QStringLiteral("changed password"), changedPassword);
        runTask(fixture.get<AuthService>()->changePassword(session.idUser, changedPassword, resetPassword, changedPassword,
                                                           session.userName));
        QCOMPARE(runTask(fixture.get<AuthService>()->rememberedCredentials())->password, changedPassword);
        keepCookies();

        // The journey really wrote files and log lines to search.
        QStringList written;
        QDirIterator files(fixture.home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext())
            written << files.next();
        QVERIFY2(written.size() >= 2, qPrintable(written.join(u' ')));
        QVERIFY(!log.text().isEmpty());

        QStringList found;
        for (auto it = secrets.cbegin(); it != secrets.cend(); ++it) {
            for (const QByteArray &form : writtenForms(it.value())) {
                if (log.text().toUtf8().contains(form))
                    found << it.key() + QStringLiteral(" in the log");
                for (const QString &path : std::as_const(written)) {
                    if (readRaw(path).contains(form))
                        found << it.key() + QStringLiteral(" in ") + QDir(fixture.home.path()).relativeFilePath(path);
                }
            }
        }
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));

        flow.add(SignOutRequested{});
        QTRY_COMPARE_WITH_TIMEOUT(flow.kind(), AuthFlow::Unauthenticated, 30000);
        runTask(fixture.get<AuthService>()->signOut(true));
    }
};

int main(int argc, char *argv[])
{
    // The developer log at its most verbose: every category's debug lines, whatever the
    // environment asked for (the rules of the environment override the program's own).
    qputenv("QT_LOGGING_RULES", "*.debug=true");
    QCoreApplication app(argc, argv);
    TestSecrets test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_secrets.moc"
