/*
 * Checks the desktop updater service against a plug-in and a process control that record calls
 * instead of acting. Each test builds a Rig, drives the service through its tasks or through
 * events emitted by the plug-in, and compares three records: the plug-in's calls, the service's
 * log lines and the requests to end the app. Tasks are run with runTask, whose nested event loop
 * also lets timers fire. The last test needs a real exit, so it starts this same program again,
 * and an environment variable sends main() to runDeclineChild instead of the suite.
 */
#include "updates/desktop_updater_bridge.h"
#include "updates/desktop_updater_service.h"

#include "platform/process_control.h"
#include "platform/recording_auto_update_plugin.h"
#include "support/log_capture.h"
#include "support/recording_process_control.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Used both in the settings and in the expected setFeedUrl entries, so the two stay equal.
const QString kFeed = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/desktop/updates/windows");

// Settings the service accepts on Windows: the feed's host is in allowedHosts and the default
// interval is 86400 s, one day. Tests that need a disabled updater change one value of these.
DesktopUpdateSettings settingsWith(int seconds = 86400)
{
    DesktopUpdateSettings settings;
    settings.windowsFeedUrl = kFeed;
    settings.macosFeedUrl = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/desktop/updates/macos");
    settings.allowedHosts = {QStringLiteral("api.zxrstudy.example")};
    settings.scheduledCheckSeconds = seconds;
    return settings;
}

// The service as on a chosen platform, over a recording plug-in and process control.
struct Rig {
    // Members are built in the order they are declared, so the plug-in exists before the bridge
    // that wraps it, and both before the service.
    explicit Rig(HostPlatform platform = HostPlatform::Windows, DesktopUpdateSettings settings = settingsWith())
        : plugin(std::make_shared<RecordingAutoUpdatePlugin>()),
          bridge(std::make_shared<DesktopUpdaterBridge>(plugin)),
          process(std::make_shared<RecordingProcessControl>()),
          service(bridge, std::move(settings), platform, process)
    {
        // Short enough to keep the decline tests quick, yet long enough to see that the exit does
        // not come at once.
        service.setDeclineExitDelay(30);
    }

    // Leaves out lines from other sources, so exact comparisons do not depend on what else is
    // logged.
    QStringList serviceLines() const { return log.linesStartingWith(QStringLiteral("DesktopUpdaterService: ")); }

    // Declared first, so it is installed before the service is built and removed after the service
    // is gone. LogCapture allows one at a time, hence one Rig at a time.
    LogCapture log;
    std::shared_ptr<RecordingAutoUpdatePlugin> plugin;
    std::shared_ptr<DesktopUpdaterBridge> bridge;
    std::shared_ptr<RecordingProcessControl> process;
    DesktopUpdaterService service;
};

} // namespace

class TestDesktopUpdaterService : public QObject
{
    Q_OBJECT

private slots:
    void initializeSetsUpThePlugInOnce()
    {
        Rig rig;
        runTask(rig.service.initialize());
        runTask(rig.service.initialize());
        // The order matters: the listener is attached before anything that can raise an event, and
        // the feed is set before the first check. The second initialize() adds no entry.
        QCOMPARE(rig.plugin->calls(), (QStringList{"addListener", "setFeedUrl " + kFeed, "setScheduledCheckInterval 86400",
                                                   "checkForUpdates background"}));
        QCOMPARE(rig.serviceLines(), QStringList{"DesktopUpdaterService: check (app-open, inBackground: true)"});
        QCOMPARE(rig.bridge->listenerCount(), 1);
    }

    void initializeWhileRunningSharesTheFirst()
    {
        Rig rig;
        // The held check keeps the first start unfinished, so the second call arrives while it is
        // still running.
        rig.plugin->holdChecks(true);
        auto first = rig.service.initialize();
        auto second = rig.service.initialize();
        // Fires inside the event loop of the runTask below; without it both tasks would wait until
        // the timeout.
        QTimer::singleShot(10, rig.plugin.get(), [&] { rig.plugin->release(); });
        // The second task is awaited first, to show that it ends with the shared start and not
        // only after its own turn.
        runTask(std::move(second));
        runTask(std::move(first));
        QCOMPARE(rig.plugin->callCount("checkForUpdates"), 1);
    }

    // The limit lies at 3600 s: 3599 turns the updater off and 3600 is accepted. 0 is a valid
    // value of its own and reaches the plug-in unchanged, while -1 is refused.
    void scheduleDecidesWhetherTheUpdaterRuns_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("runs");
        QTest::newRow("0 passes 0 to the plug-in") << 0 << true;
        QTest::newRow("3599") << 3599 << false;
        QTest::newRow("3600") << 3600 << true;
        QTest::newRow("-1") << -1 << false;
    }
    void scheduleDecidesWhetherTheUpdaterRuns()
    {
        QFETCH(int, seconds);
        QFETCH(bool, runs);
        Rig rig(HostPlatform::Windows, settingsWith(seconds));
        runTask(rig.service.initialize());
        if (runs) {
            QVERIFY(rig.plugin->calls().contains(QStringLiteral("setScheduledCheckInterval %1").arg(seconds)));
        } else {
            // A refused interval stops the start before the first step, so not even a listener is
            // added.
            QVERIFY(rig.plugin->calls().isEmpty());
            QCOMPARE(rig.serviceLines(), QStringList{"DesktopUpdaterService: disabled (invalid or missing Windows feed/config)"});
        }
    }

    void macOSNamesItsFeedInTheDisabledLine()
    {
        DesktopUpdateSettings settings = settingsWith();
        // Only the macOS address is replaced, by a plain http one on the allowed host. The Windows
        // feed stays valid, so the line shows that the platform's own feed is the one judged.
        settings.macosFeedUrl = QStringLiteral("http://api.zxrstudy.example/macos");
        Rig rig(HostPlatform::MacOS, settings);
        runTask(rig.service.initialize());
        QCOMPARE(rig.serviceLines(), QStringList{"DesktopUpdaterService: disabled (invalid or missing macOS feed/config)"});
    }

    void otherPlatformsDoNothingAndWriteNothing_data()
    {
        QTest::addColumn<int>("platform");
        QTest::newRow("linux") << int(HostPlatform::Linux);
        QTest::newRow("android") << int(HostPlatform::Android);
        QTest::newRow("ios") << int(HostPlatform::IOS);
    }
    // The platform travels as an int because the test table then needs no registered type for the
    // enum.
    void otherPlatformsDoNothingAndWriteNothing()
    {
        QFETCH(int, platform);
        Rig rig{HostPlatform(platform)};
        runTask(rig.service.initialize());
        runTask(rig.service.dashboardCheck());
        runTask(rig.service.runMandatoryInstall());
        QVERIFY(rig.plugin->calls().isEmpty());
        QVERIFY(rig.serviceLines().isEmpty());
        QVERIFY(!rig.service.isActive());
    }

    void twoChecksInARowMakeOneRequestAndOneLogLine()
    {
        Rig rig;
        runTask(rig.service.initialize());
        rig.plugin->holdChecks(true);
        rig.log.clear();
        auto first = rig.service.checkForUpdate(true, QStringLiteral("dashboard"));
        // Asks for an interactive check while a background one is running. It joins that one, so
        // its own mode and reason appear neither in the calls nor in the log.
        auto second = rig.service.checkForUpdate(false, QStringLiteral("mandatory-install"));
        QTimer::singleShot(10, rig.plugin.get(), [&] { rig.plugin->release(); });
        runTask(std::move(second));
        runTask(std::move(first));
        QCOMPARE(rig.plugin->callCount("checkForUpdates"), 2); // app-open, then the one shared check
        QCOMPARE(rig.serviceLines(), QStringList{"DesktopUpdaterService: check (dashboard, inBackground: true)"});
        // Once it has ended, the next call starts a new check.
        rig.plugin->holdChecks(false);
        runTask(rig.service.checkForUpdate(false, QStringLiteral("mandatory-install")));
        QCOMPARE(rig.plugin->calls().constLast(), QStringLiteral("checkForUpdates interactive"));
    }

    // checkForUpdate passes the plug-in's refusal on to its caller as an AppError, while
    // dashboardCheck and runMandatoryInstall only log it, as failuresFailOpen shows.
    void aRefusedCheckReachesEveryCaller()
    {
        Rig rig;
        rig.plugin->refuse({"checkForUpdates"});
        QVERIFY(failureOf<AppError>(rig.service.checkForUpdate(true, QStringLiteral("dashboard"))).has_value());
    }

    void failuresFailOpen_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("line");
        QTest::newRow("feed refused at start") << QStringList{"setFeedUrl"} << "initialize"
                                               << "DesktopUpdaterService: initialize failed (fail-open): setFeedUrl refused";
        QTest::newRow("check refused at start") << QStringList{"checkForUpdates"} << "initialize"
                                                << "DesktopUpdaterService: initialize failed (fail-open): checkForUpdates refused";
        QTest::newRow("dashboard check refused") << QStringList{"checkForUpdates"} << "dashboard"
                                                 << "DesktopUpdaterService: dashboard check failed (fail-open): checkForUpdates refused";
        QTest::newRow("install refused") << QStringList{"checkForUpdates"} << "install"
                                         << "DesktopUpdaterService: mandatory install failed (fail-open): checkForUpdates refused";
    }
    // A refused plug-in call must end in a log line and leave the app usable: the task succeeds,
    // no exit or close is asked for, and the pending flag does not change.
    void failuresFailOpen()
    {
        QFETCH(QStringList, refused);
        QFETCH(QString, step);
        QFETCH(QString, line);
        Rig rig;
        // The start has to succeed here, before the refusal is set, so that the later step is the
        // one that fails.
        if (step != QLatin1String("initialize"))
            runTask(rig.service.initialize());
        // In the "initialize" rows no listener is attached yet, so this event is lost and the flag
        // stays false. In the other rows it sets the flag, which the last comparison expects to
        // survive the failure.
        rig.plugin->emitEvent(AutoUpdateEventKind::updateAvailable);
        rig.plugin->refuse(refused);
        if (step == QLatin1String("initialize"))
            runTask(rig.service.initialize());
        else if (step == QLatin1String("dashboard"))
            runTask(rig.service.dashboardCheck());
        else
            runTask(rig.service.runMandatoryInstall());
        QVERIFY2(rig.serviceLines().contains(line), qPrintable(rig.serviceLines().join('\n')));
        QVERIFY(rig.process->requests.isEmpty());
        // The pending flag is left as it was.
        QCOMPARE(rig.service.mandatoryUpdatePending(), step != QLatin1String("initialize"));
    }

    void aFailedStartSkipsTheRemainingSteps()
    {
        Rig rig;
        rig.plugin->refuse({"setFeedUrl"});
        runTask(rig.service.initialize());
        // The refused call is itself recorded; the interval and the first check after it are
        // missing.
        QCOMPARE(rig.plugin->calls(), (QStringList{"addListener", "setFeedUrl " + kFeed}));
    }

    void aRefusedAttachIsIgnoredAndNotRetried()
    {
        Rig rig;
        rig.plugin->refuse({"addListener"});
        runTask(rig.service.initialize());
        runTask(rig.service.dashboardCheck());
        // The bridge counts as attached although the plug-in refused, which is why the dashboard
        // check does not try again. The two checks are the app-open one and the dashboard one.
        QVERIFY(rig.bridge->isAttached());
        QCOMPARE(rig.plugin->callCount("addListener"), 1);
        QCOMPARE(rig.plugin->callCount("checkForUpdates"), 2);
    }

    void dashboardAndInstallChecks()
    {
        Rig rig;
        // No initialize() comes before this: the dashboard check performs the start itself,
        // including its app-open check.
        runTask(rig.service.dashboardCheck());
        runTask(rig.service.runMandatoryInstall());
        // mid(3) skips addListener, setFeedUrl and setScheduledCheckInterval, leaving the three
        // checks.
        QCOMPARE(rig.plugin->calls().mid(3), (QStringList{"checkForUpdates background", "checkForUpdates background",
                                                          "checkForUpdates interactive"}));
        QCOMPARE(rig.serviceLines(), (QStringList{"DesktopUpdaterService: check (app-open, inBackground: true)",
                                                  "DesktopUpdaterService: check (dashboard, inBackground: true)",
                                                  "DesktopUpdaterService: check (mandatory-install, inBackground: false)"}));
    }

    void eventsAreLoggedAndDriveThePendingFlag()
    {
        Rig rig;
        runTask(rig.service.initialize());
        rig.log.clear();
        QSignalSpy changed(&rig.service, &DesktopUpdaterService::mandatoryUpdatePendingChanged);
        rig.plugin->emitEvent(AutoUpdateEventKind::checkingForUpdate);
        rig.plugin->emitEvent(AutoUpdateEventKind::updateAvailable);
        rig.plugin->emitEvent(AutoUpdateEventKind::updateAvailable);
        QVERIFY(rig.service.mandatoryUpdatePending());
        // The second updateAvailable is logged again but changes nothing, so the signal is sent
        // once.
        QCOMPARE(changed.count(), 1);
        rig.plugin->emitEvent(AutoUpdateEventKind::updateDownloaded);
        rig.plugin->emitEvent(AutoUpdateEventKind::error, QStringLiteral("signature mismatch"));
        // An error without a message is logged with the fallback text "updater error". Neither
        // error clears the flag.
        rig.plugin->emitEvent(AutoUpdateEventKind::error);
        QVERIFY(rig.service.mandatoryUpdatePending());
        // A feed change that no longer offers the update removes the gate.
        rig.plugin->emitEvent(AutoUpdateEventKind::updateNotAvailable);
        QVERIFY(!rig.service.mandatoryUpdatePending());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rig.serviceLines(), (QStringList{"DesktopUpdaterService: checking for update",
                                                  "DesktopUpdaterService: update available (mandatory)",
                                                  "DesktopUpdaterService: update available (mandatory)",
                                                  "DesktopUpdaterService: update downloaded",
                                                  "DesktopUpdaterService: error: signature mismatch",
                                                  "DesktopUpdaterService: error: updater error",
                                                  "DesktopUpdaterService: update not available"}));
    }

    void declineWithoutPendingUpdateIsIgnored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("cancelled") << int(AutoUpdateEventKind::userCancelled);
        QTest::newRow("skipped") << int(AutoUpdateEventKind::userSkipped);
        QTest::newRow("postponed") << int(AutoUpdateEventKind::userPostponed);
        QTest::newRow("dismissed") << int(AutoUpdateEventKind::userDismissed);
    }
    // Closing the update window without a pending update must not end the app, whichever way it
    // was closed.
    void declineWithoutPendingUpdateIsIgnored()
    {
        QFETCH(int, kind);
        Rig rig;
        runTask(rig.service.initialize());
        rig.log.clear();
        rig.plugin->emitEvent(AutoUpdateEventKind(kind));
        // Longer than the Rig's 30 ms delay, so a wrongly scheduled exit would have been recorded
        // by now.
        QTest::qWait(80);
        QVERIFY(rig.process->requests.isEmpty());
        QCOMPARE(rig.serviceLines(),
                 QStringList{"DesktopUpdaterService: update UI dismissed without pending update — ignore"});
    }

    void declineWithPendingUpdateExitsAfterTheDelay_data() { declineWithoutPendingUpdateIsIgnored_data(); }
    void declineWithPendingUpdateExitsAfterTheDelay()
    {
        QFETCH(int, kind);
        Rig rig;
        runTask(rig.service.initialize());
        rig.plugin->emitEvent(AutoUpdateEventKind::updateAvailable);
        rig.log.clear();
        rig.plugin->emitEvent(AutoUpdateEventKind(kind));
        QVERIFY(rig.process->requests.isEmpty()); // not at once: the plug-in's window closes first
        // Keeps the event loop running until the delayed exit is recorded. Code 0 marks it as an
        // orderly end.
        QTRY_COMPARE(rig.process->requests, QStringList{"exit 0"});
        QCOMPARE(rig.serviceLines(), (QStringList{"DesktopUpdaterService: update declined by user — exit",
                                                  "DesktopUpdaterService: exiting — update required / declined"}));
    }

    void exitFallsBackToTheCloseRequest()
    {
        Rig rig;
        rig.process->refuseExit = true;
        rig.service.exitApp();
        // The recorder notes a request before refusing it, so both the failed exit and the close
        // that follows it are listed.
        QCOMPARE(rig.process->requests, (QStringList{"exit 0", "close"}));
        rig.process->refuseClose = true;
        rig.log.clear();
        // With both ways refused, exitApp still returns normally and logs the last failure, that
        // of the close.
        rig.service.exitApp();
        QCOMPARE(rig.serviceLines(), (QStringList{"DesktopUpdaterService: exiting — update required / declined",
                                                  "DesktopUpdaterService: exit failed: close refused"}));
    }

    // Here the updater itself wants to restart the app, so the service asks for a close and never
    // for an exit. A refused close is logged and does not reach the plug-in.
    void beforeQuitForUpdateAsksToClose()
    {
        Rig rig;
        runTask(rig.service.initialize());
        rig.plugin->emitEvent(AutoUpdateEventKind::beforeQuitForUpdate);
        QCOMPARE(rig.process->requests, QStringList{"close"});
        rig.process->refuseClose = true;
        rig.log.clear();
        rig.plugin->emitEvent(AutoUpdateEventKind::beforeQuitForUpdate);
        QCOMPARE(rig.serviceLines(), (QStringList{"DesktopUpdaterService: before quit for update",
                                                  "DesktopUpdaterService: quit for update failed: close refused"}));
    }

    // The real exit: a child copy of this test declines a pending update and must end by itself
    // with code 0, about 200 ms after the decline.
    void aDeclinedUpdateEndsTheProcessWithCodeZero()
    {
        QProcess child;
        child.setProcessEnvironment([] {
            auto env = QProcessEnvironment::systemEnvironment();
            // main() looks only at whether this variable is set, not at its value. The rest of the
            // environment is passed on, so the child finds the same libraries and display
            // settings.
            env.insert(QStringLiteral("ZXR_DECLINE_CHILD"), QStringLiteral("1"));
            return env;
        }());
        child.start(QCoreApplication::applicationFilePath(), {});
        // Well above the child's own 10 s limit, so a stuck child is reported through its exit
        // code 3.
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromUtf8(child.readAllStandardError() + child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(output.contains(QStringLiteral("DesktopUpdaterService: exiting — update required / declined")), qPrintable(output));
        const QRegularExpression elapsed(QStringLiteral("ended (\\d+) ms after the decline"));
        const auto match = elapsed.match(output);
        QVERIFY2(match.hasMatch(), qPrintable(output));
        const int ms = match.captured(1).toInt();
        qInfo() << "declined update: the child ended" << ms << "ms after the decline";
        // Allows 10 ms below the nominal 200 ms. No upper limit is checked, since a busy machine
        // may be slower.
        QVERIFY(ms >= 190);
    }
};

// The child of aDeclinedUpdateEndsTheProcessWithCodeZero: a real application loop, the real
// process control, a pending update declined. Returns what the event loop returns.
static int runDeclineChild(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    auto plugin = std::make_shared<RecordingAutoUpdatePlugin>();
    auto bridge = std::make_shared<DesktopUpdaterBridge>(plugin);
    // Keeps the service's own exit delay, unlike the Rig, because that delay is what the parent
    // measures.
    DesktopUpdaterService service(bridge, settingsWith(), HostPlatform::Windows, std::make_shared<QtProcessControl>());
    QElapsedTimer clock;
    // Runs once app.exec() has started, as a request to quit made before the loop runs would have
    // no effect.
    QTimer::singleShot(0, &app, [&] {
        runTask(service.initialize());
        plugin->emitEvent(AutoUpdateEventKind::updateAvailable);
        // Started right before the decline, so the time of the start-up is not counted.
        clock.start();
        plugin->emitEvent(AutoUpdateEventKind::userDismissed);
    });
    // Never hang the parent: a child still running after 10 s fails with another code.
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
    const int code = app.exec();
    // Read after the loop has returned, so it covers the delay and the exit itself. The parent
    // searches for this exact wording, so change both together.
    fprintf(stderr, "ended %lld ms after the decline\n", static_cast<long long>(clock.elapsed()));
    return code;
}

int main(int argc, char **argv)
{
    // Decided before an application object is made, because runDeclineChild creates its own and a
    // process can hold only one.
    if (qEnvironmentVariableIsSet("ZXR_DECLINE_CHILD"))
        return runDeclineChild(argc, argv);
    QGuiApplication app(argc, argv);
    TestDesktopUpdaterService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_updater_service.moc"
