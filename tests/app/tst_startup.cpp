#include "app/run_app.h"
#include "support/test_env.h"

#include <QProcess>
#include <QtTest>

// Starts the whole application in a child process (this program re-run with --run-app), the
// way the host program does, in a throwaway home.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;

    QString appDataPath() const { return m_home->path() + "/data/Ostrevan/ZXR Study"; }

    void startApp(QProcess &process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_home->path() + "/data");
        if (!env.contains("DBUS_SESSION_BUS_ADDRESS"))
            env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {"--run-app"});
        QVERIFY(process.waitForStarted());
    }

    static QStringList lines(QProcess &process)
    {
        return QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }

    void unreadablePreferencesStopTheStartWithALogLine()
    {
        QVERIFY(QDir().mkpath(appDataPath() + "/preferences.json")); // a folder in the file's place
        QProcess process;
        startApp(process);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QStringList log = lines(process);
        const auto failure = std::find_if(log.begin(), log.end(), [](const QString &line) {
            return line.startsWith("Startup: PreferenceStore: cannot read ");
        });
        QVERIFY2(failure != log.end(), qPrintable(log.join('\n')));
    }

    void startReachesTheFirstFrame()
    {
        QProcess process;
        startApp(process);
        QString all;
        QTRY_VERIFY_WITH_TIMEOUT((all += QString::fromUtf8(process.readAllStandardError()), all.contains("first frame")
                                  || process.state() == QProcess::NotRunning), 30000);
        process.kill();
        process.waitForFinished();
        // Developer log lines carry no category or level decoration: they begin with the class name.
        static const QRegularExpression firstFrame("(^|\\n)AppShell: first frame after \\d+ ms\\n");
        QVERIFY2(firstFrame.match(all).hasMatch(), qPrintable(all));
        // The awaited singletons were created: the cookie jar's folder exists, owner-only.
        QCOMPARE(QFile::permissions(appDataPath() + "/.cookies"),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--run-app") == 0)
        return runApp(1, argv);
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
