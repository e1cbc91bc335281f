/*
 * Checks the mobile update gate from end to end: reading the server's payload, deciding on it,
 * asking a fake service over HTTP, acting on the gate, and showing the installed version. The
 * tests that go through the service first tell the fake how to answer, build a Rig around it, run
 * a check to its end, and then look at the gate state, the log lines and the recorded calls. The
 * fake is shared by the whole run and put back to its start before each test or row, so a mode or
 * fault has to be set inside the test that needs it. Log texts and line counts are compared
 * exactly, so a changed or added log line in the updater breaks tests here.
 */
#include "updates/app_version_service.h"
#include "updates/mobile_update_api.h"
#include "updates/mobile_update_payload.h"
#include "updates/mobile_updater_service.h"

#include "backend/api_client.h"
#include "platform/recording_url_launcher.h"
#include "support/fake_service.h"
#include "support/log_capture.h"
#include "support/recording_process_control.h"
#include "support/run_task.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Has to stay the host of both check addresses below, and of the "configured host" download row,
// because hosts are matched against the allowed list.
const QString kApiHost = QStringLiteral("api.zxrstudy.example");

// A configuration that passes the address check: https, a named host, and that host on the allowed
// list. Tests that need a refused configuration start from this and change one field, so the row's
// outcome comes from that field alone.
MobileUpdateSettings validSettings()
{
    MobileUpdateSettings settings;
    settings.androidCheckUrl = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/mobile/updates/android");
    settings.iosCheckUrl = QStringLiteral("https://api.zxrstudy.example/ostrevan/api/mobile/updates/ios");
    settings.allowedHosts = {kApiHost};
    return settings;
}

// JSON written with single quotes, which read better inside C++ strings.
QJsonObject json(const char *text)
{
    // Every single quote becomes a double one, so a text value cannot hold an apostrophe. Text
    // that does not parse gives an empty object without any error, so a typing slip in a row looks
    // like an empty payload.
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestMobileUpdaterService : public QObject
{
    Q_OBJECT

    FakeService *m_fake = nullptr;

    // The service as on `platform`, asking the fake service; the configured check address only
    // has to pass the address check.
    struct Rig {
        // By default the app is installed as 1.0.0+41 on Android with a valid configuration. The
        // client talks to the fake's own address, and the package reader is a lambda that hands
        // back the given values, so nothing depends on the machine running the test.
        Rig(FakeService &fake, PackageInfo installed = {QStringLiteral("1.0.0"), QStringLiteral("41")},
            HostPlatform platform = HostPlatform::Android, MobileUpdateSettings settings = validSettings())
            : client(std::make_shared<ApiClient>(ApiSettings{fake.apiBase(), fake.webBase(), 5})),
              launcher(std::make_shared<RecordingUrlLauncher>()),
              process(std::make_shared<RecordingProcessControl>()),
              service({std::make_shared<MobileUpdateApi>(client), std::move(settings), platform,
                       [installed] { return installed; }, launcher, process})
        {
        }
        // Keeps only the updater's own lines, so that what the client or other parts log cannot
        // upset the exact line counts.
        QStringList lines() const { return log.linesStartingWith(QStringLiteral("MobileUpdaterService: ")); }

        // Members are built in this order and destroyed in reverse. The capture comes first so
        // that it already listens while the service is built and still does while it is torn down;
        // the service comes last because its constructor takes the objects above it.
        LogCapture log;
        std::shared_ptr<ApiClient> client;
        std::shared_ptr<RecordingUrlLauncher> launcher;
        // Shared with the service, so a test can read the recorded requests, or make the next one
        // fail, after the service has been built.
        std::shared_ptr<RecordingProcessControl> process;
        MobileUpdaterService service;
    };

    // Sets the answer for the checks that follow. Tests rely on the payload's fields replacing
    // those of the mode's usual answer while the rest stay: "required" with only a blank message
    // must still bring a build and a download address.
    void setMode(const QString &mode, const QJsonObject &payload = {})
    {
        m_fake->control(QStringLiteral("mobile-update"), QJsonObject{{"mode", mode}, {"payload", payload}});
    }

private slots:
    void initTestCase()
    {
        m_fake = new FakeService;
        // A failure here makes QtTest skip the test functions, rather than letting each fail on a
        // service that never started.
        QVERIFY(m_fake->isRunning());
    }
    // The fake has no parent, so it is deleted by hand. Each Rig is local to a test function and
    // is gone by then.
    void cleanupTestCase() { delete m_fake; }
    // Runs before every test function and every data row. Without the cleared log, a count such as
    // "one request" would include those of earlier rows.
    void init()
    {
        m_fake->control(QStringLiteral("reset"));
        m_fake->clearLog();
    }

    // ---- the payload and the decision ----

    void payloadDefaults()
    {
        const MobileUpdatePayload payload = MobileUpdatePayload::fromJson({});
        QCOMPARE(payload.build, 0);
        QCOMPARE(payload.version, QString());
        QCOMPARE(payload.downloadUrl, QString());
        // The payload's own default is the short text. The gate shows a longer one when the
        // server's message is blank, see blankServerMessageGivesTheLongDefault.
        QCOMPARE(payload.message, QStringLiteral("Đã có phiên bản mới. Bạn phải cập nhật để tiếp tục sử dụng ứng dụng."));
        // Absent is kept apart from false: an absent flag leaves the decision to the build
        // numbers, while false overrules them.
        QVERIFY(!payload.updateRequired.has_value());
        QVERIFY(!payload.clientBuild.has_value());
        QVERIFY(!payload.clientVersion.has_value());
    }

    // A build counts if it is a whole number in the 64-bit range, given as a number or as text.
    // Anything else reads as 0 instead of being rounded, cut or clamped, so 42.5 gives 0 and not
    // 42.
    void payloadReading_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<int>("required"); // -1 absent, 0 false, 1 true
        QTest::addColumn<QString>("version");
        QTest::newRow("numbers") << json("{'build':42,'updateRequired':true,'version':'2.0.0'}") << qint64(42) << 1 << "2.0.0";
        QTest::newRow("build as text") << json("{'build':'42'}") << qint64(42) << -1 << "";
        QTest::newRow("build text with blanks") << json("{'build':' 42 '}") << qint64(42) << -1 << "";
        QTest::newRow("build with a fraction") << json("{'build':42.5}") << qint64(0) << -1 << "";
        QTest::newRow("build text with a fraction") << json("{'build':'42.5'}") << qint64(0) << -1 << "";
        // Well above 2147483647, so the value must not pass through an int. JSON numbers are
        // doubles here, which hold whole numbers of this size exactly.
        QTest::newRow("build beyond 32 bits") << json("{'build':99999999999999}") << qint64(99999999999999) << -1 << "";
        QTest::newRow("build text beyond 32 bits") << json("{'build':'5000000000'}") << qint64(5000000000) << -1 << "";
        // Twenty nines exceed the 64-bit limit of 9223372036854775807; the result is 0, not that
        // limit.
        QTest::newRow("build text beyond 64 bits") << json("{'build':'99999999999999999999'}") << qint64(0) << -1 << "";
        // As a double, 1e300 is a whole number, so a test for fractions alone would let it
        // through. The range has to be checked before converting, since casting an out-of-range
        // double to an integer is undefined in C++.
        QTest::newRow("build in exponent form") << json("{'build':1e300}") << qint64(0) << -1 << "";
        QTest::newRow("build as a flag") << json("{'build':true}") << qint64(0) << -1 << "";
        QTest::newRow("build as a list") << json("{'build':[42]}") << qint64(0) << -1 << "";
        QTest::newRow("build null") << json("{'build':null}") << qint64(0) << -1 << "";
        // A number is a flag as in C++: 0 is false, anything else true. Text is not read as a flag
        // at all, so 'true' two rows below counts as absent rather than as true or false.
        QTest::newRow("required as number 0") << json("{'updateRequired':0}") << qint64(0) << 0 << "";
        QTest::newRow("required as number 2") << json("{'updateRequired':2}") << qint64(0) << 1 << "";
        QTest::newRow("required as text is absent") << json("{'updateRequired':'true'}") << qint64(0) << -1 << "";
        QTest::newRow("version as number") << json("{'version':2}") << qint64(0) << -1 << "2";
    }
    void payloadReading()
    {
        QFETCH(QJsonObject, object);
        QFETCH(qint64, build);
        QFETCH(int, required);
        QFETCH(QString, version);
        const MobileUpdatePayload payload = MobileUpdatePayload::fromJson(object);
        QCOMPARE(payload.build, build);
        // Folds the optional flag into one int, so that absent, false and true can be told apart
        // in a single comparison.
        QCOMPARE(payload.updateRequired.has_value() ? int(*payload.updateRequired) : -1, required);
        QCOMPARE(payload.version, version);
    }

    // The rows fix the order of the rules. A payload without a positive build or a non-blank
    // download address is incomplete, whatever its flag says. Next, a flag that is present decides
    // alone: installed 41 against server 40 is still required if the flag is true. Only without a
    // flag are the builds compared, and the update is required when the installed one is lower.
    void decision_data()
    {
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<int>("decision");
        const int required = int(MobileUpdateDecision::required);
        const int upToDate = int(MobileUpdateDecision::upToDate);
        const int incomplete = int(MobileUpdateDecision::incomplete);
        QTest::newRow("older build") << qint64(41) << json("{'build':42,'downloadUrl':'https://play.google.com/x'}") << required;
        QTest::newRow("same build") << qint64(42) << json("{'build':42,'downloadUrl':'https://play.google.com/x'}") << upToDate;
        QTest::newRow("server says not required") << qint64(41) << json("{'build':42,'downloadUrl':'u','updateRequired':false}") << upToDate;
        QTest::newRow("server says required") << qint64(41) << json("{'build':40,'downloadUrl':'u','updateRequired':true}") << required;
        // An installed build that could not be read is 0, which is below any valid server build,
        // so 0 against 1 asks for the update.
        QTest::newRow("unknown installed build") << qint64(0) << json("{'build':1,'downloadUrl':'u'}") << required;
        QTest::newRow("empty download address") << qint64(41) << json("{'build':42,'downloadUrl':'  '}") << incomplete;
        QTest::newRow("no build") << qint64(41) << json("{'downloadUrl':'u','updateRequired':true}") << incomplete;
        // 4294967296 is 2 to the power of 32. This row and the next, which sends the build as
        // text, need full 64-bit values on both sides of the comparison.
        QTest::newRow("builds beyond 32 bits, older") << qint64(4294967296) << json("{'build':4294967297,'downloadUrl':'u'}") << required;
        QTest::newRow("builds beyond 32 bits, same") << qint64(4294967297) << json("{'build':'4294967297','downloadUrl':'u'}") << upToDate;
        QTest::newRow("negative build") << qint64(41) << json("{'build':-5,'downloadUrl':'u'}") << incomplete;
    }
    void decision()
    {
        QFETCH(qint64, installed);
        QFETCH(QJsonObject, object);
        QFETCH(int, decision);
        // Goes through fromJson rather than a hand-filled payload, so the rows also cover how odd
        // values are read before they are judged.
        QCOMPARE(int(decideMobileUpdate(installed, MobileUpdatePayload::fromJson(object))), decision);
    }

    // ---- the check against the service ----

    void requestCarriesTheInstalledBuild_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("buildNumber");
        QTest::addColumn<QJsonObject>("query");
        QTest::addColumn<QString>("logged");
        QTest::newRow("both") << "2.3.1" << "45" << json("{'build':'45','version':'2.3.1'}") << "installed 2.3.1+45";
        // Form decoding reads a bare plus in a query as a space, which would turn the version into
        // "2.3.1 beta"; the plus has to arrive as a plus.
        QTest::newRow("plus sign kept") << "2.3.1+beta" << "45" << json("{'build':'45','version':'2.3.1+beta'}")
                                        << "installed 2.3.1+beta+45";
        // "45a" is not cut down to 45 but becomes 0, and a build of 0 is left out of the query.
        // The log still shows it as +0.
        QTest::newRow("non-numeric build") << "2.3.1" << "45a" << json("{'version':'2.3.1'}") << "installed 2.3.1+0";
        QTest::newRow("build 0") << "2.3.1" << "0" << json("{'version':'2.3.1'}") << "installed 2.3.1+0";
        // An empty version is left out of the query as well, rather than sent as an empty value.
        QTest::newRow("no version") << "" << "7" << json("{'build':'7'}") << "installed +7";
        QTest::newRow("build beyond 32 bits") << "2.3.1" << "5000000000" << json("{'build':'5000000000','version':'2.3.1'}")
                                              << "installed 2.3.1+5000000000";
    }
    void requestCarriesTheInstalledBuild()
    {
        QFETCH(QString, version);
        QFETCH(QString, buildNumber);
        QFETCH(QJsonObject, query);
        QFETCH(QString, logged);
        Rig rig(*m_fake, {version, buildNumber});
        runTask(rig.service.check(QStringLiteral("app_start")));
        // The prefix covers both platforms, so a request to the wrong one would be counted too;
        // the path comparison below then tells which was asked.
        const QJsonArray requests = m_fake->requestsTo(QStringLiteral("/ostrevan/api/mobile/updates/"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).toObject().value("path").toString(), QStringLiteral("/ostrevan/api/mobile/updates/android"));
        // Compares the whole query, so an extra parameter fails the test as much as a missing one.
        QCOMPARE(requests.at(0).toObject().value("query").toObject(), query);
        QCOMPARE(rig.lines().value(0), QStringLiteral("MobileUpdaterService: check (app_start, platform: android, ") + logged + ")");
    }

    void iosAsksForItsOwnManifest()
    {
        // The settings hold both addresses; only the platform picks which is used.
        Rig rig(*m_fake, {QStringLiteral("1.0.0"), QStringLiteral("1")}, HostPlatform::IOS);
        runTask(rig.service.check(QStringLiteral("dashboard")));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/ostrevan/api/mobile/updates/ios")).size(), 1);
    }

    // Failing open means that a check that fails is logged and leaves the app usable. The
    // installed build is the Rig's 41, so the server's 1 is up to date and 999 requires an update.
    void outcomes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QJsonObject>("payload");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("line");
        QTest::newRow("up to date") << "up-to-date" << QJsonObject{} << false
                                    << "MobileUpdaterService: up to date (installed 1.0.0+41, server 1.0.0+1)";
        QTest::newRow("required") << "required" << QJsonObject{} << true
                                  << "MobileUpdaterService: update required (installed 1.0.0+41 → 9.9.0+999)";
        QTest::newRow("error key") << "error" << QJsonObject{} << false
                                   << "MobileUpdaterService: dashboard check failed (fail-open): Mobile update check error: manifest unavailable";
        QTest::newRow("404") << "404" << QJsonObject{} << false
                             << "MobileUpdaterService: dashboard check failed (fail-open): TransportError(badResponse): Mobile update check HTTP 404";
        QTest::newRow("incomplete") << "incomplete" << QJsonObject{} << false << "MobileUpdaterService: incomplete server payload — ignore";
        // The object given as build reads as 0, which is enough to make the payload incomplete,
        // even though the mode alone would require an update.
        QTest::newRow("wrong types") << "required" << json("{'build':{'n':1},'downloadUrl':['x']}") << false
                                     << "MobileUpdaterService: incomplete server payload — ignore";
        QTest::newRow("huge build") << "required" << json("{'build':1e300}") << false
                                    << "MobileUpdaterService: incomplete server payload — ignore";
    }
    void outcomes()
    {
        QFETCH(QString, mode);
        QFETCH(QJsonObject, payload);
        QFETCH(bool, required);
        QFETCH(QString, line);
        setMode(mode, payload);
        Rig rig(*m_fake);
        QSignalSpy changed(&rig.service, &MobileUpdaterService::updateRequiredChanged);
        runTask(rig.service.check(QStringLiteral("dashboard")));
        QCOMPARE(rig.service.updateRequired(), required);
        // The signal reports changes only: a new service starts as not required, so an outcome
        // that leaves it so must emit nothing.
        QCOMPARE(changed.count(), required ? 1 : 0);
        QVERIFY2(rig.lines().contains(line), qPrintable(rig.lines().join('\n')));
        QCOMPARE(rig.lines().size(), 2); // the check line and the outcome
    }

    // A required update stays through answers that cannot decide; a complete answer clears it.
    void onlyACompleteAnswerChangesTheState()
    {
        setMode(QStringLiteral("required"));
        // One Rig serves the whole test because the state under test lives in its service. Each
        // check is run to its end before the next, since a check started during another makes no
        // request of its own.
        Rig rig(*m_fake);
        runTask(rig.service.check(QStringLiteral("app_start")));
        QVERIFY(rig.service.updateRequired());
        QCOMPARE(rig.service.gateMessage(), QStringLiteral("Phiên bản 9.9.0 sửa lỗi phát video. Vui lòng cập nhật."));
        for (const QString &mode : {QStringLiteral("incomplete"), QStringLiteral("error"), QStringLiteral("404")}) {
            setMode(mode);
            runTask(rig.service.check(QStringLiteral("dashboard")));
            QVERIFY2(rig.service.updateRequired(), qPrintable(mode));
        }
        // The fault applies to one request only, here an unreadable answer and below a service
        // that is down. Neither may clear the gate.
        m_fake->control(QStringLiteral("fault"), QJsonObject{{"path", "/ostrevan/api/mobile/"}, {"kind", "garbage"}, {"times", 1}});
        runTask(rig.service.check(QStringLiteral("dashboard")));
        QVERIFY(rig.service.updateRequired());
        m_fake->control(QStringLiteral("fault"), QJsonObject{{"path", "/ostrevan/api/mobile/"}, {"kind", "down"}, {"times", 1}});
        runTask(rig.service.check(QStringLiteral("dashboard")));
        QVERIFY(rig.service.updateRequired());
        setMode(QStringLiteral("up-to-date"));
        // Created only now, so that it counts the change back to not required and not the earlier
        // change to required.
        QSignalSpy changed(&rig.service, &MobileUpdaterService::updateRequiredChanged);
        runTask(rig.service.check(QStringLiteral("dashboard")));
        QVERIFY(!rig.service.updateRequired());
        QVERIFY(!rig.service.requiredUpdate().has_value());
        QCOMPARE(changed.count(), 1);
    }

    void blankServerMessageGivesTheLongDefault()
    {
        // Blanks count as no message. The text expected here is the payload's default plus a
        // sentence saying that the app will exit.
        setMode(QStringLiteral("required"), QJsonObject{{"message", "   "}});
        Rig rig(*m_fake);
        runTask(rig.service.check(QStringLiteral("app_start")));
        QVERIFY(rig.service.updateRequired());
        QCOMPARE(rig.service.gateMessage(),
                 QStringLiteral("Đã có phiên bản mới. Bạn phải cập nhật để tiếp tục sử dụng ứng dụng. Nếu không cập nhật, ứng dụng sẽ thoát."));
    }

    void twoChecksInARowMakeOneRequest()
    {
        // The delay keeps the first request unanswered while the second check is started.
        m_fake->control(QStringLiteral("fault"), QJsonObject{{"path", "/ostrevan/api/mobile/"}, {"kind", "slow"}, {"delayMs", 300}, {"times", 1}});
        Rig rig(*m_fake);
        auto first = rig.service.check(QStringLiteral("app_start"));
        auto second = rig.service.check(QStringLiteral("dashboard"));
        // The second task is waited for first, which shows that a check that sends nothing still
        // finishes for its caller.
        runTask(std::move(second));
        runTask(std::move(first));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/ostrevan/api/mobile/updates/")).size(), 1);
        // The check that was passed over does not log a check line either.
        QCOMPARE(rig.lines().filter(QStringLiteral("check (")).size(), 1);
    }

    // Desktop platforms do nothing and stay silent, even with a valid configuration. On Android, a
    // disabled or refused configuration is reported with one line, so an empty expected line means
    // no log output at all.
    void nothingRunsWhereNoMobileCheckIsDone_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("checkUrl");
        QTest::addColumn<QString>("line");
        const QString valid = validSettings().androidCheckUrl;
        QTest::newRow("linux") << int(HostPlatform::Linux) << true << valid << "";
        QTest::newRow("windows") << int(HostPlatform::Windows) << true << valid << "";
        QTest::newRow("disabled") << int(HostPlatform::Android) << false << valid
                                  << "MobileUpdaterService: disabled (invalid config for android)";
        QTest::newRow("check address on http") << int(HostPlatform::Android) << true
                                               << "http://api.zxrstudy.example/ostrevan/api/mobile/updates/android"
                                               << "MobileUpdaterService: disabled (invalid config for android)";
        QTest::newRow("check address on an IP") << int(HostPlatform::Android) << true << "https://127.0.0.1/m"
                                                << "MobileUpdaterService: disabled (invalid config for android)";
    }
    void nothingRunsWhereNoMobileCheckIsDone()
    {
        QFETCH(int, platform);
        QFETCH(bool, enabled);
        QFETCH(QString, checkUrl);
        QFETCH(QString, line);
        MobileUpdateSettings settings = validSettings();
        settings.enabled = enabled;
        settings.androidCheckUrl = checkUrl;
        Rig rig(*m_fake, {QStringLiteral("1.0.0"), QStringLiteral("1")}, HostPlatform(platform), settings);
        runTask(rig.service.check(QStringLiteral("app_start")));
        QCOMPARE(m_fake->requestsTo(QStringLiteral("/ostrevan/api/mobile/")).size(), 0);
        // Compares the full list, so a check line logged before the configuration is judged would
        // fail the row.
        QCOMPARE(rig.lines(), line.isEmpty() ? QStringList{} : QStringList{line});
    }

    // ---- the gate's actions ----

    void downloadAddresses_data()
    {
        // An address opens only if it is https, carries no user info, and its host exactly matches
        // an accepted one. The store hosts are accepted although the settings list only the API
        // host.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("google play") << "https://play.google.com/store/apps/details?id=vn.ostrevan.zxrstudy" << true;
        // The blanks around the address are removed before it is judged and opened.
        QTest::newRow("app store") << " https://apps.apple.com/app/id1 " << true;
        QTest::newRow("testflight") << "https://testflight.apple.com/join/abc" << true;
        QTest::newRow("configured host") << "https://api.zxrstudy.example/download/app.apk" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("plain http") << "http://play.google.com/store" << false;
        QTest::newRow("ip literal") << "https://93.184.216.34/app.apk" << false;
        // Hosts are compared whole, not by their ending, so a name below an accepted host is still
        // refused.
        QTest::newRow("sub-domain") << "https://evil.play.google.com/app" << false;
        // What stands before the @ is user info; the host really contacted would be evil.example.
        QTest::newRow("user info") << "https://play.google.com@evil.example/app" << false;
        QTest::newRow("foreign host") << "https://evil.example/app.apk" << false;
    }
    void downloadAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        setMode(QStringLiteral("required"), QJsonObject{{"downloadUrl", url}});
        Rig rig(*m_fake);
        runTask(rig.service.check(QStringLiteral("app_start")));
        // The address is judged when it is opened, not when the check comes in, so even a refused
        // one makes the update required.
        QVERIFY(rig.service.updateRequired());
        rig.service.openDownload();
        QCOMPARE(rig.launcher->opened().size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(rig.launcher->opened().constFirst(), QUrl(url.trimmed()));
        else
            QVERIFY(rig.lines().contains(QStringLiteral("MobileUpdaterService: blocked invalid downloadUrl: ") + url.trimmed()));
        QVERIFY(rig.service.updateRequired()); // the gate stays in every case
    }

    void aRefusedOpenIsLoggedAndTheGateStays()
    {
        setMode(QStringLiteral("required"));
        Rig rig(*m_fake);
        rig.service.openDownload(); // nothing required yet: nothing happens
        QVERIFY(rig.launcher->opened().isEmpty());
        runTask(rig.service.check(QStringLiteral("app_start")));
        // The launcher still records the address when it answers false, so the count of 1 below
        // means that opening was tried, not that it worked.
        rig.launcher->setAnswer(false);
        rig.service.openDownload();
        QCOMPARE(rig.launcher->opened().size(), 1);
        // Only the start is compared, because the rest of the address comes from the fake's own
        // answer.
        QVERIFY(rig.lines().constLast().startsWith(QStringLiteral("MobileUpdaterService: could not open downloadUrl: https://play.google.com/")));
        QVERIFY(rig.service.updateRequired());
    }

    void exitForUpdateEndsTheApp()
    {
        Rig rig(*m_fake);
        // Needs no check or required update beforehand; the call alone ends the app.
        rig.service.exitForUpdate();
        QCOMPARE(rig.process->requests, QStringList{"exit 0"});
        rig.process->refuseExit = true;
        rig.process->refuseClose = true;
        // With exit refused, closing is tried next, and the reason logged is that of the last
        // attempt. The first call shows that closing is not tried when exit is accepted.
        rig.service.exitForUpdate();
        QCOMPARE(rig.lines().constLast(), QStringLiteral("MobileUpdaterService: exit failed: close refused"));
    }

    // ---- the installed version ----

    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("footer");
        QTest::newRow("with build") << "2.3.1" << "45" << "2.3.1+45" << "Ostrevan - version 2.3.1+45";
        QTest::newRow("no build") << "2.3.1" << "" << "2.3.1" << "Ostrevan - version 2.3.1";
        QTest::newRow("blanks trimmed") << " 2.3.1 " << " 45 " << "2.3.1+45" << "Ostrevan - version 2.3.1+45";
        // Without a version the build is dropped too: 45 alone gives the dash, not "+45".
        QTest::newRow("no version") << "" << "45" << "—" << "Ostrevan - version —";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, text);
        QFETCH(QString, footer);
        int reads = 0;
        AppVersionService service([&] {
            ++reads;
            return PackageInfo{version, build};
        });
        QCOMPARE(service.versionText(), text);
        QCOMPARE(service.versionText(), text);
        // Two calls but one read: a version read successfully is kept for later calls.
        QCOMPARE(reads, 1);
        QCOMPARE(versionFooterText(service.versionText()), footer);
    }

    // A failed read gives the dash for that call but is not kept, so the next call reads again and
    // gets 1.0.0+7.
    void aFailedVersionReadIsTriedAgain()
    {
        LogCapture log;
        int reads = 0;
        // The return type has to be written out, because none can be deduced from a braced list.
        AppVersionService service([&]() -> PackageInfo {
            if (++reads == 1)
                throw AppError(QStringLiteral("package manager unavailable"));
            return {QStringLiteral("1.0.0"), QStringLiteral("7")};
        });
        QCOMPARE(service.versionText(), QStringLiteral("—"));
        QCOMPARE(log.linesStartingWith(QStringLiteral("AppVersionService: ")),
                 QStringList{"AppVersionService: package manager unavailable"});
        QCOMPARE(service.versionText(), QStringLiteral("1.0.0+7"));
        // Empty text leaves the version part out of the footer, unlike the dash, which is shown as
        // a version.
        QCOMPARE(versionFooterText(QString()), QStringLiteral("Ostrevan"));
    }

    void thisBuildHasAVersion()
    {
        const PackageInfo info = buildPackageInfo();
        QVERIFY(!info.version.isEmpty());
        // Compares only the start, since a build number may follow the version after a plus.
        QVERIFY(AppVersionService(buildPackageInfo).versionText().startsWith(info.version));
    }
};

// Runs with an event loop but without a GUI, which is enough because opening addresses goes to a
// recorder. The moc include below is needed since the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestMobileUpdaterService)
#include "tst_mobile_updater_service.moc"
