/*
 * Runs each row (an endpoint and the probe that exercises it) against each fault and compares the
 * sentence the probe returns with the one expected. For every pair a Cell readies the fake
 * service, wires the app's services to it and offers sign-in and staging; the probe drives one
 * part of the app and turns its final state into text. Probes for endpoints used after sign-in
 * stage their fault afterwards, since it could otherwise stop the sign-in. The service registry
 * and the hang limit are process-wide, so two Cells must not live at the same time.
 */
#include "accounts/account_services.h"
#include "accounts/auth_flow.h"
#include "accounts/auth_repository.h"
#include "accounts/auth_service.h"
#include "accounts/session_guard.h"
#include "backend/backend_services.h"
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "courses/course_pages/course_content_controller.h"
#include "courses/dashboard/course_list_controller.h"
#include "courses/catalogue/course_service.h"
#include "courses/course_services.h"
#include "courses/catalogue/lesson_resource.h"
#include "platform/preference_store.h"
#include "platform/recording_url_launcher.h"
#include "platform/secure_store.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"
#include "playback/player/playback_policy.h"
#include "playback/playback_services.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_repository.h"
#include "support/fake_service.h"
#include "support/run_task.h"
#include "support/test_env.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

// Every endpoint the app calls (API, web site, media) against every way a service can fail, each
// driven through the part of the app that calls it; the outcome is what the student sees. The
// channels' silence limits are shortened so that "slow" cells take about a second.

namespace {

// Short enough that the matrix runs in minutes, long enough that a loaded machine answers in time.
constexpr int kApiTimeoutS = 2;      // the API channel's limit in these tests (the app's: 30 s)
constexpr int kWebTimeoutMs = 2000;  // the web channel's (the app's: 45 s)
// Against the 2000 ms limits a slow answer comes a full second late, so the time-out and not the
// answer decides the outcome. Raising either limit means raising this too.
constexpr int kSlowMs = 3000;        // longer than either
constexpr auto kMediaReadyLimit = 3s; // a stream that is not ready by then failed (the app's: 20 s)
// 4000 ms against the 3-second ready limit leaves a second between giving up and the late answer.
constexpr int kMediaSlowMs = 4000;   // longer than that
// A cell whose outcome has not settled by then hangs (every limit above, and the player's retries
// of a stream that never becomes ready, end well before). The 50 MB column's limits are longer:
// a sign-in there may wait out several of them.
constexpr int kHangMs = 40000;
constexpr int kHugeHangMs = 90000;
// Set by Cell's constructor and read by settle() at each call, so a wait picks up the limit of the
// cell that is running.
int g_hangMs = kHangMs; // this cell's
// Probes return this, sometimes followed by a reason, when the steps before the fault did not
// work. cell() looks for it as a prefix, so added text must come after it.
const QString kSetupFailed = QStringLiteral("setup failed");

// Stands in for the platform's key store so that nothing outside the test's own folder is read or
// changed. It holds nothing: a value written is dropped, and a later read still finds none.
class UnusedSecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// One way to fail, staged on the service for every path under a prefix.
struct Fault {
    // Also the key by which expectedFor() finds the outcome, so a renamed fault must be renamed in
    // expectations() as well.
    QString name;
    QString kind;                // fake-service fault kind; empty for "refused"
    QJsonObject extra;           // status, body, delayMs, bytes
    bool jsonBodyOfRow = false;  // the 400 cell: the row's own meaningful JSON body
};

QList<Fault> faults()
{
    // Carried by the status faults from 401 to 503. It is readable JSON, so those cells show how
    // the app treats the code and a body without the fields it looks for, not a decoding failure.
    const QJsonObject genericBody{{"body", "{\"error\":\"denied\",\"message\":\"not allowed\"}"}};
    // Works on a copy of the shared body, so one code does not carry over into the next.
    auto status = [&](int code) {
        QJsonObject extra = genericBody;
        extra.insert("status", code);
        return extra;
    };
    // cell_data() stores positions in this list and cell() builds the list again to look them up,
    // so the order must not depend on anything that changes between calls.
    return {
        {"refused", {}, {}},
        {"dropped mid-body", "truncated", {}},
        {"slow past the time-out", "slow", {}},
        {"400 with JSON body", "status", {{"status", 400}}, true},
        {"401", "status", status(401)},
        {"407", "status", status(407)},
        {"418", "status", status(418)},
        {"500", "status", status(500)},
        {"503", "status", status(503)},
        {"garbage", "garbage", {}},
        {"HTML error page", "html", {}},
        {"empty", "empty", {}},
        {"50 MB body", "huge", {{"bytes", 50 * 1024 * 1024}}},
        {"redirect loop", "loop", {}},
    };
}

// The app's services, wired as the app wires them, against one fake service.
class Wiring
{
public:
    Wiring(const FakeService &service, int apiTimeoutS, int webTimeoutMs)
    {
        auto &registry = ServiceRegistry::instance();
        // The registry is one object for the whole process: services left by an earlier cell would
        // still point at that cell's preferences and limits.
        registry.reset();
        preferences = runTask(PreferenceStore::load(home.path() + QStringLiteral("/prefs.json")));
        jar = WebCookieJar::createIn(QString());
        registry.registerAwaitedSingleton<PreferenceStore>(preferences);
        registry.registerAwaitedSingleton<WebCookieJar>(jar);
        // The lazy factory below captures these settings by value, because it may run after this
        // constructor has returned.
        ApiSettings settings;
        settings.apiBaseUrl = service.apiBase();
        settings.webBaseUrl = service.webBase();
        settings.timeout = apiTimeoutS;
        registry.registerLazySingleton<ApiSettings>([settings] { return std::make_shared<ApiSettings>(settings); });
        registry.registerLazySingleton<PlaybackPolicy>([] { return std::make_shared<PlaybackPolicy>(); });
        registry.registerLazySingleton<SecureStore>([] { return std::make_shared<UnusedSecureStore>(); });
        // The launcher handed to the app is the same object as the member, so a probe can read
        // from it which links were opened.
        registry.registerLazySingleton<UrlLauncher>([launcher = launcher] { return launcher; });
        registerBackendServices(registry);
        registerAccountServices(registry, 60s);
        registerCourseServices(registry);
        registerPlaybackServices(registry);
        // Asking for the client creates it if need be, so this has to follow the registrations.
        // The API limit travels in the settings in whole seconds, while this one is set on the
        // client in milliseconds.
        registry.get<WebClient>()->setTimeoutMs(webTimeoutMs);
    }
    // The body of a destructor runs before the members go, so the registry lets go of its services
    // while the temporary folder still exists.
    ~Wiring() { ServiceRegistry::instance().reset(); }

    template<class T>
    std::shared_ptr<T> get()
    {
        // Looks in the process-wide registry, not in this object: after another Wiring is built,
        // this one would hand out the other's services.
        return ServiceRegistry::instance().get<T>();
    }

    // Declared first and so destroyed last: the folder outlives the preferences and the cookie jar
    // held here.
    TestHome home;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<WebCookieJar> jar;
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

// Waits for an outcome; one that has not come by the cell's hang limit is reported as "still loading".
void settle(const std::function<bool()> &done, int ms = 0)
{
    // 0 stands for the running cell's own limit: 40000 ms, or 90000 ms in the 50 MB column.
    if (ms == 0)
        ms = g_hangMs;
    QElapsedTimer clock;
    clock.start();
    // qWait() runs the event loop, without which no reply or timer would be handled. The condition
    // is tested before the first wait, so a finished state returns at once. Running out of time is
    // not reported here; the caller sees it from the state it then describes.
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(20);
}

// One cell: a service (its own one for "refused"), the fault, and the app's wiring.
class Cell
{
public:
    Cell(FakeService &shared, const Fault &fault, QString row400Body)
        : m_fault(fault), m_row400Body(std::move(row400Body))
    {
        // The "refused" fault kills its service, so it gets one of its own. Killing the shared one
        // would leave the following cells with nothing to talk to.
        if (fault.kind.isEmpty()) {
            m_own = std::make_unique<FakeService>(QStringList{QStringLiteral("--media"), testMediaDir()});
            m_service = m_own.get();
        } else {
            m_service = &shared;
            // Clears what an earlier cell may have staged, so that the sign-in meets a working
            // service.
            m_service->control(QStringLiteral("reset"));
        }
        // A 50 MB answer is about size, not time: a loaded machine may need more than the short
        // limits to move it.
        const bool huge = fault.kind == QLatin1String("huge");
        g_hangMs = huge ? kHugeHangMs : kHangMs;
        // Ordinary cells get 2 s and 2000 ms, the 50 MB column 10 s and 10000 ms. The service is
        // chosen above because the wiring reads its addresses.
        wiring = std::make_unique<Wiring>(*m_service, huge ? 10 : kApiTimeoutS, huge ? 10000 : kWebTimeoutMs);
        // Comes after the wiring because both of its services are taken from the registry.
        flow = std::make_unique<AuthFlow>(wiring->get<AuthService>(), wiring->get<SessionGuard>());
    }
    ~Cell()
    {
        // The flow uses services from the wiring, so it goes first. The shared service is reset
        // last, when no client of this cell is left; a service of the cell's own simply ends with
        // it.
        flow.reset();
        wiring.reset();
        if (!m_own)
            m_service->control(QStringLiteral("reset"));
    }

    FakeService &service() { return *m_service; }
    // Signs in with the real flow before the fault is staged; the user id, "" when that failed.
    QString signIn()
    {
        flow->add(SignInRequested{QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), false});
        // Waits for the first state other than AuthLoading, so the flow must already be loading
        // when settle() looks for the first time.
        settle([&] { return flow->kind() != AuthFlow::AuthLoading; });
        // An empty id doubles as the sign of failure. Probes that test the sign-in itself ignore
        // it and describe the flow's state instead.
        return flow->kind() == AuthFlow::Authenticated ? flow->session().value(QStringLiteral("idUser")).toString() : QString();
    }
    // Signs in, then stages the fault (see stage()); the user id, "" when the sign-in failed.
    QString signInThenStage(const QString &prefix, const QString &suffix = {}, int slowMs = kSlowMs)
    {
        const QString user = signIn();
        // After a failed sign-in nothing is staged: the caller returns "setup failed" and the
        // probe ends there.
        if (!user.isEmpty())
            stage(prefix, suffix, slowMs);
        return user;
    }
    bool refused() const { return m_fault.kind.isEmpty(); }
    bool slow() const { return m_fault.kind == QLatin1String("slow"); }
    bool huge() const { return m_fault.kind == QLatin1String("huge"); }

    // From now on every request under `prefix` (ending in `suffix`) fails this cell's way.
    void stage(const QString &prefix, const QString &suffix = {}, int slowMs = kSlowMs)
    {
        // The prefix plays no part here: the whole service goes. This is why the sign-in rows
        // share one "refused" text: whichever endpoint a row names, the first request already
        // fails.
        if (m_fault.kind.isEmpty()) {
            m_service->kill(); // nothing listens any more: connections are refused
            return;
        }
        // Starts from the fault's own fields and adds the place. The 401 fault staged on
        // /viewtime/ thus sends status 401, the shared body, that path, an empty suffix and the
        // kind "status".
        QJsonObject body = m_fault.extra;
        body.insert(QStringLiteral("path"), prefix);
        body.insert(QStringLiteral("suffix"), suffix);
        body.insert(QStringLiteral("kind"), m_fault.kind);
        // Other kinds send no delay, so slowMs has no effect on them: a probe may pass its value
        // without asking which fault it has.
        if (slow())
            body.insert(QStringLiteral("delayMs"), slowMs);
        // The 400 fault carries just its status; the body is put in here because it belongs to the
        // row and not to the fault.
        if (m_fault.jsonBodyOfRow)
            body.insert(QStringLiteral("body"), m_row400Body);
        m_service->control(QStringLiteral("fault"), body);
    }

    std::unique_ptr<Wiring> wiring;
    std::unique_ptr<AuthFlow> flow;
    QString expected; // what the student should see: the report rows wait for it

private:
    Fault m_fault;
    QString m_row400Body;
    // Filled for "refused" and null otherwise. The destructor takes null to mean that the shared
    // service must be reset.
    std::unique_ptr<FakeService> m_own;
    // Points at either the cell's own service or the shared one and owns neither; the shared one
    // must outlive the cell.
    FakeService *m_service = nullptr;
};

QString describeAuth(const AuthFlow &flow)
{
    // These texts are compared letter by letter with expectations(). A state not named here
    // becomes "still loading", which cell() counts as a failure whatever was expected.
    switch (flow.kind()) {
    case AuthFlow::Authenticated:
        return QStringLiteral("signed in");
    case AuthFlow::SessionKicked:
        return QStringLiteral("kicked page: ") + flow.message();
    case AuthFlow::Unauthenticated:
        return flow.message().isEmpty() ? QStringLiteral("login page") : QStringLiteral("login page: ") + flow.message();
    default:
        return QStringLiteral("still loading");
    }
}


QString signInThroughFlow(Cell &cell, const QString &prefix, bool rejectBridge = false)
{
    // Has to come before stage(): under "refused" that call kills the service, which can then take
    // no further instructions.
    if (rejectBridge)
        cell.service().control(QStringLiteral("cookie-bridge"), {{"mode", "rejected"}});
    // Staged before signing in, the reverse of the other probes, because the sign-in's own
    // requests are what is tested.
    cell.stage(prefix);
    cell.signIn();
    // Taken before signing out, which would replace the state and the message.
    const QString seen = describeAuth(*cell.flow);
    cell.flow->add(SignOutRequested{});
    // Lets the sign-out finish before the cell is taken apart. Its result is not looked at, since
    // the fault is still in force.
    settle([&] { return cell.flow->kind() != AuthFlow::AuthLoading; });
    return seen;
}


QString sessionCheckOutcome(Cell &cell)
{
    if (cell.signInThenStage(QStringLiteral("/ostrevan/api/users/session/check")).isEmpty())
        return kSetupFailed;
    runTask(cell.wiring->get<SessionGuard>()->check());
    // A quiet failure changes nothing, so there is no state to wait for. This gives the flow a
    // moment to react when the guard does report a lost session.
    QTest::qWait(50);
    return describeAuth(*cell.flow);
}

QString dashboardOutcome(Cell &cell)
{
    const QString user = cell.signInThenStage(QStringLiteral("/ostrevan/api/courses/users/"));
    if (user.isEmpty())
        return kSetupFailed;
    CourseListController list(cell.wiring->get<CourseService>());
    list.loadCourses(user);
    // Initial is excluded as well as Loading, so a load that has not begun yet is not mistaken for
    // an outcome.
    settle([&] { return list.kind() != CourseListController::Loading && list.kind() != CourseListController::Initial; });
    // An answer without a course list counts as an empty one: the 401 cell ends as "dashboard with
    // 0 courses" and not as an error.
    if (list.kind() == CourseListController::Loaded)
        return QStringLiteral("dashboard with %1 courses").arg(list.courses()->rowCount());
    if (list.kind() == CourseListController::SessionEnded)
        return QStringLiteral("signed out: ") + list.message();
    // A load still pending at the hang limit ends up here too. Its text then fails the comparison
    // with the expected one.
    return QStringLiteral("dashboard error: ") + list.message();
}

QString coursePageOutcome(Cell &cell)
{
    const QString user = cell.signInThenStage(QStringLiteral("/ostrevan/api/courses/detail/"));
    if (user.isEmpty())
        return kSetupFailed;
    CourseContentController content(cell.wiring->get<CourseService>());
    content.loadCourseContent(QStringLiteral("KH01"), user);
    // As on the dashboard, both the untouched and the loading state mean that there is nothing to
    // describe yet.
    settle([&] { return content.kind() != CourseContentController::Loading && content.kind() != CourseContentController::Initial; });
    if (content.kind() == CourseContentController::Loaded)
        return QStringLiteral("course page with %1 chapters").arg(content.chapters().size());
    // A kicked session is a flag of its own beside the kind, so it is asked for before the
    // remaining states are called errors.
    if (content.sessionKicked())
        return QStringLiteral("kicked page: ") + content.message();
    return QStringLiteral("course page error: ") + content.message();
}

QString documentOutcome(Cell &cell)
{
    const QString user = cell.signInThenStage(QStringLiteral("/ostrevan/api/courses/resources/"));
    if (user.isEmpty())
        return kSetupFailed;
    LessonResource resource;
    resource.id = QStringLiteral("R1");
    // The file name marks the lesson's own link. It must differ from what the fake service hands
    // out, or the two could not be told apart below.
    resource.link = QStringLiteral("https://zxrstudy.example/tai-lieu/R1-own.pdf");
    const bool opened = runTask(cell.wiring->get<CourseService>()->openDocument(QStringLiteral("KH01"), resource, user));
    // Both the call's answer and the launcher's record are checked: success without an opened link
    // counts as not opened, and last() needs a list that is not empty.
    if (!opened || cell.wiring->launcher->opened().isEmpty())
        return QStringLiteral("document not opened");
    const QUrl url = cell.wiring->launcher->opened().last();
    // The expected text is the same for all faults, "refused" included: when the service gives no
    // usable link, the lesson's own one is opened.
    return QStringLiteral("opens ") + (url.path().endsWith(QStringLiteral("R1-own.pdf")) ? QStringLiteral("the lesson's own link")
                                                                                          : QStringLiteral("the service's link"));
}

QString describePlayer(const PlayerLogic &logic)
{
    switch (logic.kind()) {
    case PlayerLogic::Ready:
        return QStringLiteral("plays");
    case PlayerLogic::Failed:
        // The more specific reasons come first. Asked in another order, a kicked session could be
        // described as a plain player error.
        if (logic.kicked())
            return QStringLiteral("kicked page: ") + logic.message();
        if (logic.needsSignIn())
            return QStringLiteral("signed out: ") + logic.message();
        // The suffix makes the retry button part of the comparison. HTTP 500 before playing ends
        // in " [retry]", while a stream that libmpv could not load must not.
        return QStringLiteral("player error: ") + logic.message() + (logic.canRetry() ? QStringLiteral(" [retry]") : QString());
    case PlayerLogic::Blocked:
        return QStringLiteral("blocked: ") + logic.message();
    default:
        return QStringLiteral("still loading");
    }
}

void loadVideo(PlayerLogic &logic, const QString &user)
{
    // The course and video ids also occur in the rows' paths, as in /khoa-hoc/KH01/V1111/. With
    // other ids here the requests would miss the staged prefix and the faults would not take
    // effect.
    logic.loadVideo(user, QStringLiteral("KH01"), QStringLiteral("V1111"), QStringLiteral("Video 1"));
    settle([&] { return logic.kind() != PlayerLogic::Loading && logic.kind() != PlayerLogic::Idle; });
}

QString playerLoadOutcome(Cell &cell, const QString &prefix)
{
    const QString user = cell.signInThenStage(prefix);
    if (user.isEmpty())
        return kSetupFailed;
    // The fault is already in force, so the first load runs into it. The prefix decides which of
    // the requests before playing fails, and the others are answered normally unless the fault is
    // "refused".
    PlayerLogic logic(cell.wiring->get<PlayerRepository>());
    loadVideo(logic, user);
    return describePlayer(logic);
}

QString reportOutcome(Cell &cell, const QString &prefix, const std::function<void(PlayerLogic &)> &report)
{
    // Signs in without staging: the video has to be playing before the report's endpoint fails.
    const QString user = cell.signIn();
    if (user.isEmpty())
        return kSetupFailed;
    PlayerLogic logic(cell.wiring->get<PlayerRepository>());
    loadVideo(logic, user);
    // The player's state is added to the failure text, so the log shows why the video did not get
    // to play.
    if (logic.kind() != PlayerLogic::Ready)
        return kSetupFailed + QStringLiteral(": ") + describePlayer(logic);
    cell.stage(prefix);
    // Empties the log so that the wait below sees requests made by the report and none from
    // loading. A killed service cannot be asked, hence the condition.
    if (!cell.refused())
        cell.service().clearLog();
    // Attached before the report is made, so a change signalled during the call itself is counted.
    QSignalSpy changes(&logic, &PlayerLogic::stateChanged);
    report(logic);
    // Reports run in the background and change nothing when they fail quietly: wait for the
    // request to arrive, then for the answer's effect, or, where none is expected, for the
    // channel's limit and a little more, so an effect that should not come has time to show.
    if (!cell.refused())
        settle([&] { return !cell.service().requestsTo(prefix).isEmpty(); }, 5000);
    // At this point the player is normally still described as "plays". For /viewtime/ with the 400
    // body the expected text is the kicked page, so an effect is due; for /video-ended/ "plays" is
    // expected and none is.
    const bool effectExpected = cell.expected != describePlayer(logic);
    // A due effect may take up to the hang limit. Otherwise the wait is 300 ms, or 2000 + 300 =
    // 2300 ms for a slow answer, so that the web channel's time-out also falls inside it.
    settle([&] { return changes.count() > 0; }, effectExpected ? g_hangMs : (cell.slow() ? kWebTimeoutMs : 0) + 300);
    return describePlayer(logic);
}

// The player page's driver over real libmpv: the stream's playlist or segments fail; the driver
// reports the failure to the logic, which reloads with a new play token up to its limit.
QString mediaOutcome(Cell &cell, bool segments)
{
    // Playlist and segments share one path prefix, so the suffix picks which of them fails. Under
    // "refused" the service is already gone when the video is loaded, so those cells show the
    // transport error of the first request and not one from libmpv.
    const QString user = cell.signInThenStage(QStringLiteral("/khoa-hoc/stream/"), segments ? QStringLiteral(".ts") : QStringLiteral(".m3u8"), kMediaSlowMs);
    if (user.isEmpty())
        return kSetupFailed;

    LibmpvVideoController::Options options;
    // The null outputs need neither a window nor a sound device, yet playback still moves forward,
    // which the position check below depends on.
    options.videoOutput = "null";
    options.audioOutput = "null";
    // libmpv reads a 50 MB playlist whole before it gives up on it: more than the short limit at load.
    options.readyLimit = cell.huge() ? 10s : kMediaReadyLimit;
    // Declared before the driver, which keeps its address: the driver is deleted at the end while
    // this object still exists.
    PlayerLogic logic(cell.wiring->get<PlayerRepository>());
    auto *driver = new PlayerStreamController(new LibmpvVideoController(options),
                                              std::make_shared<ProgressStore>(cell.wiring->preferences), cell.wiring->launcher);
    driver->setUserId(user);
    // Connected before loading starts, so the driver does not miss the state that tells it to open
    // the stream.
    driver->setLogic(&logic);
    // The loadVideo() helper is not used because it stops at Ready. Here Ready just means that the
    // stream's address is known; whether the stream plays shows later.
    logic.loadVideo(user, QStringLiteral("KH01"), QStringLiteral("V1111"), QStringLiteral("Video 1"));
    // Plays: a second of the video went by.
    auto playing = [&] {
        // isOpened() is asked before the controller, so the later tests run for an open stream.
        // Position counts as well as the playing flag, because a stream may be set to play and
        // still show nothing.
        return logic.kind() == PlayerLogic::Ready && driver->isOpened() && driver->controller()->isPlaying()
            && driver->controller()->position() >= 1000ms;
    };
    // Ready alone does not end the wait, since the driver may be opening the stream or loading
    // again after a failure.
    settle([&] { return logic.kind() == PlayerLogic::Failed || logic.kind() == PlayerLogic::Blocked || playing(); });
    const QString seen = playing() ? QStringLiteral("plays") : describePlayer(logic);
    // Taken down by hand before the function returns, while the logic and the cell's services that
    // it uses are still there.
    delete driver;
    return seen;
}

// What the student sees, by fault: entries of (fault names separated by "; ", or "*" for every
// other fault) and the outcome.
using Expected = QList<QPair<QString, QString>>;

// Separates the two outcomes of a cell that races the player's 3-second limit in these tests.
const QString kEitherOutcome = QStringLiteral(" || ");

QString expectedFor(const Expected &expected, const QString &fault)
{
    for (const auto &[faults, seen] : expected) {
        // The entry is split and whole names are compared: "HTML error page; 50 MB body" matches
        // "50 MB body" but not "body".
        if (faults.split(QStringLiteral("; ")).contains(fault))
            return seen;
    }
    // A second pass, so a named fault wins wherever the "*" entry stands. For the login row "500"
    // finds its own text even though "*" is listed before it, while "401" finds no name and takes
    // the "*" text.
    for (const auto &[faults, seen] : expected) {
        if (faults == QLatin1String("*"))
            return seen;
    }
    // Neither a name nor "*" matched. The empty text makes cell() fail instead of passing over the
    // gap.
    return {};
}

// A row: one endpoint, the code that calls it and its meaningful 400 body.
struct Row {
    // Both the title in the report and the key into expectations(), so the two spellings must
    // agree to the letter.
    QString endpoint;
    // Gets a fresh Cell with nothing staged yet and returns the outcome as text. It decides by
    // itself when to sign in and when to stage the fault.
    std::function<QString(Cell &)> probe;
    // For endpoints without a refusal of their own; it carries none of the fields the other rows
    // use to refuse.
    QString body400 = QStringLiteral("{\"error\":\"bad request\"}");
};

// What the student sees, endpoint by endpoint. Sign-in shows its failures on the login page
// (transport and decoding failures after "Đăng nhập thất bại: "); the session check, the sign-in's
// status and registration requests and every report fail quietly and leave the student signed in
// and playing; a 4xx answer is read as an answer, so its JSON body decides (the 400 column's body
// is each endpoint's meaningful refusal); the player offers its retry button for failures it may
// retry and signs out for the web session's. "refused" stops the whole service.
QHash<QString, Expected> expectations()
{
    // Texts are compared whole, so a changed message in the app has to be changed here as well.
    // The sign ↵ stands for a line break, which cell() replaces before comparing. A key with no
    // matching row is never looked up, and the order of the entries has no effect on the run.
    return {
        {"API PUT /users/login (sign-in)", {
            {"refused", "login page: Đăng nhập thất bại: TransportError(connectionError): connection refused"},
            {"dropped mid-body", "login page: Đăng nhập thất bại: TransportError(connectionError): connection closed by the server"},
            {"slow past the time-out", "login page: Đăng nhập thất bại: TransportError(receiveTimeout)"},
            {"*", "login page: Sai tên đăng nhập hoặc mật khẩu"},
            {"500", "login page: Đăng nhập thất bại: TransportError(badResponse): HTTP 500"},
            {"503", "login page: Đăng nhập thất bại: TransportError(badResponse): HTTP 503"},
            {"garbage", "login page: Đăng nhập thất bại: FormatException: unterminated object (at offset 3)"},
            {"HTML error page; 50 MB body", "login page: Đăng nhập thất bại: FormatException: illegal number (at offset 0)"},
            {"empty", "login page: Đăng nhập thất bại: Expected JSON object, got empty string"},
            {"redirect loop", "login page: Đăng nhập thất bại: TransportError(other): more than 5 redirects"},
        }},
        {"API GET /users/cookie/ (sign-in bridge)", {
            {"refused", "login page: Đăng nhập thất bại: TransportError(connectionError): connection refused"},
            {"*", "signed in"},
            {"400 with JSON body; 401; 407; 418", "login page: Cookie API returned empty IDCookie/newToken"},
        }},
        {"API PUT /users/session (sign-in registration)", {
            {"refused", "login page: Đăng nhập thất bại: TransportError(connectionError): connection refused"},
            {"*", "signed in"},
        }},
        {"API GET /users/status/ (sign-in lock check)", {
            {"refused", "login page: Đăng nhập thất bại: TransportError(connectionError): connection refused"},
            {"*", "signed in"},
            {"400 with JSON body", "login page: Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại."},
        }},
        {"API GET /users/session/check/ (session guard)", {
            {"*", "signed in"},
            {"400 with JSON body", "kicked page: Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại"},
        }},
        {"API GET /courses/users/ (dashboard)", {
            {"refused", "dashboard error: TransportError(connectionError): connection refused"},
            {"dropped mid-body", "dashboard error: TransportError(connectionError): connection closed by the server"},
            {"slow past the time-out", "dashboard error: TransportError(receiveTimeout)"},
            {"*", "dashboard with 0 courses"},
            {"500", "dashboard error: TransportError(badResponse): HTTP 500"},
            {"503", "dashboard error: TransportError(badResponse): HTTP 503"},
            {"garbage; HTML error page; 50 MB body", "dashboard error: FormatException: illegal number (at offset 0)"},
            {"redirect loop", "dashboard error: TransportError(other): more than 5 redirects"},
        }},
        {"API GET /courses/detail/ (course page)", {
            {"refused", "course page error: TransportError(connectionError): connection refused"},
            {"dropped mid-body", "course page error: TransportError(connectionError): connection closed by the server"},
            {"slow past the time-out", "course page error: TransportError(receiveTimeout)"},
            {"*", "course page with 0 chapters"},
            {"500", "course page error: TransportError(badResponse): HTTP 500"},
            {"503", "course page error: TransportError(badResponse): HTTP 503"},
            {"garbage; HTML error page; 50 MB body", "course page error: FormatException: illegal number (at offset 0)"},
            {"redirect loop", "course page error: TransportError(other): more than 5 redirects"},
        }},
        {"API GET /courses/resources/ (document link)", {
            {"*", "opens the lesson's own link"},
        }},
        {"API GET /courses/checkPause/ (pre-play)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"dropped mid-body", "player error: TransportError(connectionError): connection closed by the server [retry]"},
            {"slow past the time-out", "player error: TransportError(receiveTimeout) [retry]"},
            {"400 with JSON body", "blocked: Khóa học đang tạm dừng cập nhật nội dung. Vui lòng quay lại sau."},
            {"*", "plays"},
            {"500", "player error: TransportError(badResponse): HTTP 500 [retry]"},
            {"503", "player error: TransportError(badResponse): HTTP 503 [retry]"},
            {"garbage", "player error: FormatException: unterminated object (at offset 3) [retry]"},
            {"HTML error page; 50 MB body", "player error: FormatException: illegal number (at offset 0) [retry]"},
            {"empty", "player error: Expected JSON object, got empty string [retry]"},
            {"redirect loop", "player error: TransportError(other): more than 5 redirects [retry]"},
        }},
        {"API GET /courses/videoinvalid/ (pre-play)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"dropped mid-body", "player error: TransportError(connectionError): connection closed by the server [retry]"},
            {"slow past the time-out", "player error: TransportError(receiveTimeout) [retry]"},
            {"400 with JSON body", "blocked: Video không thuộc khóa học. Vui lòng chọn lại từ danh sách bài."},
            {"*", "blocked: Không xác thực được video. Thử lại sau."},
            {"500", "player error: TransportError(badResponse): HTTP 500 [retry]"},
            {"503", "player error: TransportError(badResponse): HTTP 503 [retry]"},
            {"garbage", "player error: FormatException: unterminated object (at offset 3) [retry]"},
            {"HTML error page; 50 MB body", "player error: FormatException: illegal number (at offset 0) [retry]"},
            {"empty", "player error: Expected JSON object, got empty string [retry]"},
            {"redirect loop", "player error: TransportError(other): more than 5 redirects [retry]"},
        }},
        {"API GET /courses/KH01/ (pre-play views left)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"dropped mid-body", "player error: TransportError(connectionError): connection closed by the server [retry]"},
            {"slow past the time-out", "player error: TransportError(receiveTimeout) [retry]"},
            {"*", "blocked: Bạn đã hết lượt xem khóa học này."},
            {"500", "player error: TransportError(badResponse): HTTP 500 [retry]"},
            {"503", "player error: TransportError(badResponse): HTTP 503 [retry]"},
            {"garbage", "player error: FormatException: unterminated object (at offset 3) [retry]"},
            {"HTML error page; 50 MB body", "player error: FormatException: illegal number (at offset 0) [retry]"},
            {"empty", "player error: Expected JSON object, got empty string [retry]"},
            {"redirect loop", "player error: TransportError(other): more than 5 redirects [retry]"},
        }},
        {"API GET /courses/videoplay/ (playlist name)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"*", "plays"},
        }},
        {"API GET /courses/location/video/ (video name)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"*", "plays"},
        }},
        {"WEB GET /dang-nhap (bridge warm-up)", {
            {"refused", "login page: Đăng nhập thất bại: TransportError(connectionError): connection refused"},
            {"dropped mid-body", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (connectionError: connection closed by the server). ↵ Web form: TransportError(connectionError): connection closed by the server"},
            {"slow past the time-out", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (receiveTimeout). ↵ Web form: TransportError(receiveTimeout)"},
            {"*", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Phiên web không xác thực được (bị chuyển về trang đăng nhập). ↵ Web form: Phiên web không xác thực được (bị chuyển về trang đăng nhập)."},
            {"500", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (badResponse: HTTP 500). ↵ Web form: TransportError(badResponse): HTTP 500"},
            {"503", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (badResponse: HTTP 503). ↵ Web form: TransportError(badResponse): HTTP 503"},
            {"redirect loop", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (other: more than 5 redirects). ↵ Web form: TransportError(other): more than 5 redirects"},
        }},
        {"WEB POST /dang-nhap + GET /khoa-hoc (form sign-in)", {
            {"refused", "login page: Đăng nhập thất bại: TransportError(connectionError): connection refused"},
            {"dropped mid-body", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (connectionError: connection closed by the server). ↵ Web form: TransportError(connectionError): connection closed by the server"},
            {"slow past the time-out", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (receiveTimeout). ↵ Web form: TransportError(receiveTimeout)"},
            {"*", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Phiên web không xác thực được (bị chuyển về trang đăng nhập). ↵ Web form: Phiên web không xác thực được (bị chuyển về trang đăng nhập)."},
            {"500", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (badResponse: HTTP 500). ↵ Web form: TransportError(badResponse): HTTP 500"},
            {"503", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (badResponse: HTTP 503). ↵ Web form: TransportError(badResponse): HTTP 503"},
            {"redirect loop", "login page: Đăng nhập API OK nhưng không tạo được phiên web. ↵ Cookie API: Không tạo được phiên web (other: more than 5 redirects). ↵ Web form: TransportError(other): more than 5 redirects"},
        }},
        {"WEB GET /token-video-one (play token)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"dropped mid-body", "player error: TransportError(connectionError): connection closed by the server [retry]"},
            {"slow past the time-out", "player error: TransportError(receiveTimeout) [retry]"},
            {"*", "signed out: token-video-one failed (not logged into web session)."},
            {"500", "player error: TransportError(badResponse): HTTP 500 [retry]"},
            {"503", "player error: TransportError(badResponse): HTTP 503 [retry]"},
            {"redirect loop", "player error: TransportError(other): more than 5 redirects [retry]"},
        }},
        {"WEB GET /khoa-hoc/KH01/V1111/ (player page)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"dropped mid-body", "player error: TransportError(connectionError): connection closed by the server [retry]"},
            {"slow past the time-out", "player error: TransportError(receiveTimeout) [retry]"},
            {"*", "signed out: Không lấy được token stream từ trang phát. Kiểm tra đăng nhập web hoặc thử lại sau."},
            {"500", "player error: TransportError(badResponse): HTTP 500 [retry]"},
            {"503", "player error: TransportError(badResponse): HTTP 503 [retry]"},
            {"redirect loop", "player error: TransportError(other): more than 5 redirects [retry]"},
        }},
        {"WEB GET /viewtime/ (watch-time report)", {
            {"*", "plays"},
            {"400 with JSON body", "kicked page: Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại"},
        }},
        {"WEB GET /video-ended/ (end report)", {
            {"*", "plays"},
        }},
        {"WEB POST /video-overlay-click (banner click)", {
            {"*", "plays"},
        }},
        {"MEDIA playlist (.m3u8)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"slow past the time-out", "player error: Video output did not render its first frame within 0:00:03.000000."},
            {"*", "player error: libmpv could not load the video stream: loading failed."},
            {"garbage; empty; 50 MB body", "player error: libmpv could not load the video stream: unrecognized file format."},
        }},
        {"MEDIA segments (.ts)", {
            {"refused", "player error: TransportError(connectionError): connection refused [retry]"},
            {"*", "player error: libmpv could not load the video stream: loading failed."},
            {"garbage; HTML error page; empty; 50 MB body", "player error: libmpv could not load the video stream: unrecognized file format."},
            {"slow past the time-out", "player error: Video output did not render its first frame within 0:00:03.000000."},
            // ffmpeg gives up on the broken segments one by one: whether it has given up on all of
            // them before the 3-second limit of these tests is a matter of timing.
            {"dropped mid-body", "player error: libmpv could not load the video stream: loading failed. || "
                                 "player error: Video output did not render its first frame within 0:00:03.000000."},
        }},
    };
}

QList<Row> rows()
{
    using S = QString;
    // A prefix also covers longer paths: /users/session takes in /users/session/check as well. It
    // does not tell GET from POST either, so the two /dang-nhap rows stage the same fault and
    // differ in the rejected cookie bridge.
    return {
        // JSON API
        {"API PUT /users/login (sign-in)", [](Cell &c) { return signInThroughFlow(c, S("/ostrevan/api/users/login")); },
         R"({"Login":0})"},
        {"API GET /users/cookie/ (sign-in bridge)", [](Cell &c) { return signInThroughFlow(c, S("/ostrevan/api/users/cookie/")); }},
        {"API PUT /users/session (sign-in registration)",
         [](Cell &c) { return signInThroughFlow(c, S("/ostrevan/api/users/session")); }, R"({"ID":"FAIL"})"},
        {"API GET /users/status/ (sign-in lock check)", [](Cell &c) { return signInThroughFlow(c, S("/ostrevan/api/users/status/")); },
         R"({"isLock":1})"},
        {"API GET /users/session/check/ (session guard)", sessionCheckOutcome, R"({"valid":false})"},
        {"API GET /courses/users/ (dashboard)", dashboardOutcome},
        {"API GET /courses/detail/ (course page)", coursePageOutcome},
        {"API GET /courses/resources/ (document link)", documentOutcome, R"({"link":""})"},
        {"API GET /courses/checkPause/ (pre-play)",
         [](Cell &c) { return playerLoadOutcome(c, S("/ostrevan/api/courses/checkPause/")); }, R"({"Pause":1})"},
        {"API GET /courses/videoinvalid/ (pre-play)",
         [](Cell &c) { return playerLoadOutcome(c, S("/ostrevan/api/courses/videoinvalid/")); }, R"({"result":2})"},
        {"API GET /courses/KH01/ (pre-play views left)",
         [](Cell &c) { return playerLoadOutcome(c, S("/ostrevan/api/courses/KH01/")); }, R"({"Views":0})"},
        {"API GET /courses/videoplay/ (playlist name)",
         [](Cell &c) { return playerLoadOutcome(c, S("/ostrevan/api/courses/videoplay/")); }, R"({"idVideoPlay":""})"},
        {"API GET /courses/location/video/ (video name)",
         [](Cell &c) { return playerLoadOutcome(c, S("/ostrevan/api/courses/location/video/")); }},
        // Web site
        {"WEB GET /dang-nhap (bridge warm-up)", [](Cell &c) { return signInThroughFlow(c, S("/dang-nhap")); }},
        {"WEB POST /dang-nhap + GET /khoa-hoc (form sign-in)",
         [](Cell &c) { return signInThroughFlow(c, S("/dang-nhap"), true); }},
        {"WEB GET /token-video-one (play token)", [](Cell &c) { return playerLoadOutcome(c, S("/token-video-one")); }},
        {"WEB GET /khoa-hoc/KH01/V1111/ (player page)",
         [](Cell &c) { return playerLoadOutcome(c, S("/khoa-hoc/KH01/V1111/")); }},
        {"WEB GET /viewtime/ (watch-time report)",
         [](Cell &c) { return reportOutcome(c, S("/viewtime/"), [](PlayerLogic &l) { l.reportWatchTime(QStringLiteral("tok")); }); },
         R"({"status":"SESSION_KICKED"})"},
        {"WEB GET /video-ended/ (end report)",
         [](Cell &c) { return reportOutcome(c, S("/video-ended/"), [](PlayerLogic &l) { l.videoEnded(); }); },
         R"({"status":"SESSION_KICKED"})"},
        {"WEB POST /video-overlay-click (banner click)",
         [](Cell &c) {
             // No body is given for this row, so its 400 cell uses the default one. The video id
             // is that of the video loaded by the probe.
             return reportOutcome(c, S("/video-overlay-click"),
                                  [](PlayerLogic &l) { l.overlayClicked(QStringLiteral("V1111"), QStringLiteral("1")); });
         }},
        // Media
        {"MEDIA playlist (.m3u8)", [](Cell &c) { return mediaOutcome(c, false); }},
        {"MEDIA segments (.ts)", [](Cell &c) { return mediaOutcome(c, true); }},
    };
}

} // namespace

class TestFaultMatrix : public QObject
{
    Q_OBJECT

    FakeService service{{QStringLiteral("--media"), testMediaDir()}};
    // Gathers one line per finished cell, for printing when the last one is done.
    QStringList m_table;

private slots:
    void initTestCase()
    {
        // A failure here stops the whole run, which spares the reader hundreds of cells failing
        // for the same reason.
        QVERIFY(service.isRunning());
        // Done once for the process, before the first media cell creates a player.
        initializeLibmpvBackend();
    }

    void cell_data()
    {
        // Positions are stored instead of the rows themselves. 22 rows and 14 faults give 308
        // cells.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("fault");
        const auto allRows = rows();
        const auto allFaults = faults();
        // Limits a run to the endpoints containing this text, with case taken into account:
        // "MEDIA" leaves 2 rows and so 28 cells. Unset or empty, it leaves all of them in.
        const QString only = qEnvironmentVariable("ZXR_FAULT_ROW");
        for (int r = 0; r < allRows.size(); ++r) {
            if (!only.isEmpty() && !allRows[r].endpoint.contains(only))
                continue;
            for (int f = 0; f < allFaults.size(); ++f)
                QTest::addRow("%s | %s", qPrintable(allRows[r].endpoint), qPrintable(allFaults[f].name)) << r << f;
        }
    }

    void cell()
    {
        QFETCH(int, row);
        QFETCH(int, fault);
        // Copied, not referenced: rows() returns a temporary list that is gone at the end of the
        // statement.
        const Row r = rows().at(row);
        const Fault f = faults().at(fault);
        QElapsedTimer clock;
        clock.start();
        // An endpoint missing from the table gives an empty list and so an empty text, which the
        // next check turns into a failure before any service is set up.
        const QString expected = expectedFor(expectations().value(r.endpoint), f.name);
        QVERIFY2(!expected.isEmpty(), "every cell names what the student sees");
        QString seen;
        {
            // The inner block ends the cell before the checks, which leave the function on
            // failure. The measured time therefore includes the tear-down.
            Cell c(service, f, r.body400);
            // Set before the probe runs, because reportOutcome() chooses its waiting time by it.
            c.expected = expected;
            seen = r.probe(c);
        }
        const qint64 ms = clock.elapsed();
        // Keeps each outcome on one line of the table: a message of two lines becomes "first ↵
        // second".
        seen.replace(u'\n', QStringLiteral(" ↵ "));
        // Added ahead of the checks, so a failing cell still shows up in the final table with what
        // was seen.
        m_table << QStringLiteral("| %1 | %2 | %3 | %4 |").arg(r.endpoint, f.name, seen).arg(ms);
        qInfo().noquote() << "CELL" << r.endpoint << "|" << f.name << "|" << seen << "|" << ms << "ms";
        // Asked first, so a broken preparation is reported as such and not as a wrong outcome.
        QVERIFY2(!seen.startsWith(kSetupFailed), qPrintable(seen));
        QVERIFY2(!seen.contains(QStringLiteral("still loading")), qPrintable(seen));
        // A cell whose outcome races the cell's own short time limit names both outcomes.
        if (expected.contains(kEitherOutcome))
            QVERIFY2(expected.split(kEitherOutcome).contains(seen), qPrintable(seen));
        else
            QCOMPARE(seen, expected);
    }

    // Runs after the last cell and prints the gathered lines as one Markdown table.
    void cleanupTestCase()
    {
        qInfo().noquote() << "\n| endpoint | fault | the student sees | ms |\n|---|---|---|---|\n" + m_table.join(u'\n');
    }
};

// Runs without a GUI application object, so the matrix needs no display; the media cells keep to
// this with their null outputs.
QTEST_GUILESS_MAIN(TestFaultMatrix)
#include "tst_fault_matrix.moc"
