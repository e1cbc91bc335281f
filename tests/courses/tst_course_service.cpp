/*
 * Runs the course list and course content controllers, and the document methods of the course
 * service, against a fake service that logs requests and takes commands for faults, kicks and view
 * counts. Each test builds the fake service, then the fixture over it, signs in and hands the
 * session's user id to the loads. Loads finish in the background, so a test starts one, lets the
 * event loop run until the state changes, then compares the state or the logged requests with what
 * it expects. Tests that count requests clear the log first, which keeps earlier loads out of the
 * count.
 */
#include "accounts/accounts_fixture.h"
#include "accounts/refusing_secure_store.h"

#include "backend/session_kicked_error.h"
#include "courses/catalogue/course_api.h"
#include "courses/course_pages/course_content_controller.h"
#include "courses/dashboard/course_list_controller.h"
#include "courses/catalogue/course_repository.h"
#include "courses/catalogue/course_service.h"
#include "courses/course_services.h"
#include "platform/recording_url_launcher.h"

#include <QSignalSpy>
#include <QtTest>

// The course services wired as the app wires them, over a signed-in account on the fake service.
class CourseFixture : public AccountsFixture
{
public:
    // The secure store handed to the base is the refusing one, so every test here signs in on top
    // of that store.
    explicit CourseFixture(const FakeService &service)
        : AccountsFixture(service, std::make_shared<RefusingSecureStore>())
    {
        auto &registry = ServiceRegistry::instance();
        // The lambda keeps `this` and reads `launcher` when it runs, so the fixture has to outlive
        // any use of the registration.
        registry.registerLazySingleton<UrlLauncher>([this] { return launcher; });
        registerCourseServices(registry);
    }

    // Blocks until the sign-in task ends. The kick tests name this same user to the fake service,
    // so the user name here and theirs have to change together.
    UserSession signIn()
    {
        return runTask(get<AuthRepository>()->signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123")));
    }

    // Shared with the registry: a test reads the opened addresses and sets the answer on the very
    // object the registration hands out.
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

namespace {

// Reads `kind` through the property system, so one helper serves both controllers. It returns at
// once when the kind already matches, so it cannot tell a refreshed list from the old one while
// both are Loaded. False means the time ran out. A controller without such a property would read
// as kind 0.
bool waitForKind(QObject *controller, int kind, int timeoutMs = 15000)
{
    return QTest::qWaitFor([&] { return controller->property("kind").toInt() == kind; }, timeoutMs);
}

// Any state other than a loaded list also reads as idle. A test that waits for idle therefore has
// to check the kind as well.
CourseFindIndexStatus indexStatus(const CourseListController &controller)
{
    const auto *loaded = std::get_if<CourseListLoaded>(&controller.state());
    return loaded ? loaded->indexStatus : CourseFindIndexStatus::idle;
}

// Only for a loaded list: std::get throws on any other state. Sorting makes the comparison
// independent of the container's order; digits come before letters, so "202" precedes "KH01".
QStringList contentKeys(const CourseListController &controller)
{
    QStringList keys = std::get<CourseListLoaded>(controller.state()).contents.keys();
    keys.sort();
    return keys;
}

// The course ids asked for, one entry per request, so a course requested twice appears twice. Cut
// at the slashes, "/ostrevan/api/courses/detail/KH03" gives an empty field 0, then "ostrevan",
// "api", "courses", "detail" and "KH03" as field 5. Sorted because requests sent together may
// arrive in any order.
QStringList detailRequests(FakeService &service)
{
    QStringList paths;
    for (const QJsonValue &request : service.requestsTo(QStringLiteral("/ostrevan/api/courses/detail/")))
        paths << request.toObject().value(QStringLiteral("path")).toString().section(u'/', 5, 5);
    paths.sort();
    return paths;
}

// Arguments for the `fault` command. With `times` at 1 the fault hits one request and a retry gets
// through; the slow test leaves it at 0 and expects every matching request to be delayed. Status
// and body go along for every kind.
QJsonObject fault(const QString &path, const QString &kind, int times = 0, int delayMs = 0)
{
    return {{QStringLiteral("path"), path}, {QStringLiteral("kind"), kind}, {QStringLiteral("status"), 500},
            {QStringLiteral("body"), QStringLiteral("oops")}, {QStringLiteral("times"), times},
            {QStringLiteral("delayMs"), delayMs}};
}

} // namespace

// Each test declares the service first, the fixture next and the controllers last. Destruction
// runs the other way round, so no controller outlives the service it talks to, and faults or kicks
// do not carry over to the next test.
class TstCourseService : public QObject
{
    Q_OBJECT

private slots:
    void dashboardLoadsTheCatalogue()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        CourseListController controller(fixture.get<CourseService>());
        QSignalSpy states(&controller, &CourseListController::stateChanged);
        controller.loadCourses(session.idUser);
        // Loading is set inside the call itself, before the event loop has run.
        QCOMPARE(controller.kind(), CourseListController::Loading);
        QVERIFY(waitForKind(&controller, CourseListController::Loaded));
        // A reference into the controller's state: it holds only as long as nothing replaces that
        // state.
        const auto &loaded = std::get<CourseListLoaded>(controller.state());
        QStringList ids;
        for (const CourseItem &course : loaded.courses)
            ids << course.id;
        // Compares the order too, not just which courses came.
        QCOMPARE(ids, (QStringList{"KH01", "202", "KH03", "KH04"}));
        // A list load brings no chapters; those come from the separate content load.
        QVERIFY(loaded.contents.isEmpty());
        QCOMPARE(loaded.indexStatus, CourseFindIndexStatus::idle);
        // Lower-case aliases, numbers as texts, relative cover with blanks.
        const CourseItem &english = loaded.courses[1];
        QCOMPARE(english.viewsLeft, 12);
        QVERIFY(english.avatarUrl.startsWith(service.webBase() + QStringLiteral("/")));
        QVERIFY(!english.avatarUrl.contains(u' '));
        QCOMPARE(loaded.courses[0].viewsGranted, 10);
        QCOMPARE(loaded.courses[0].viewsLeft, 7);
        QVERIFY(loaded.courses[2].paused());
        // The session was checked before the list was asked for.
        const QJsonArray log = service.requestLog();
        // -1 means not seen. A missing check fails the first condition, and a missing list request
        // fails the second, since no index is below -1. With the check at 3 and the list at 4 both
        // hold.
        int check = -1, list = -1;
        for (int i = 0; i < log.size(); ++i) {
            const QString path = log[i].toObject().value(QStringLiteral("path")).toString();
            if (path.contains(QStringLiteral("/users/session/check/")))
                check = i;
            if (path.contains(QStringLiteral("/courses/users/")))
                list = i;
        }
        QVERIFY(check >= 0 && check < list);
    }

    void kickedDuringLoad()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        // Has to follow the sign-in, since it is the session just opened that gets ended.
        service.control(QStringLiteral("kick"), {{QStringLiteral("userName"), QStringLiteral("hocvien1")}});
        service.clearLog();
        CourseListController controller(fixture.get<CourseService>());
        controller.loadCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::SessionEnded));
        QCOMPARE(controller.message(), SessionKickedError().text());
        // The session check alone ends the load: no course request may go out for a kicked user.
        QVERIFY(service.requestsTo(QStringLiteral("/ostrevan/api/courses/")).isEmpty());

        // The content controller has no kind of its own for this case in the test: it reports an
        // error, and sessionKicked() tells it apart from other errors.
        CourseContentController content(fixture.get<CourseService>());
        content.loadCourseContent(QStringLiteral("KH01"), session.idUser);
        QVERIFY(waitForKind(&content, CourseContentController::Error));
        QVERIFY(content.sessionKicked());
    }

    void refreshReplacesTheList()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        CourseListController controller(fixture.get<CourseService>());
        controller.loadCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::Loaded));
        // A copy, since the refresh replaces the state it was read from.
        const auto before = std::get<CourseListLoaded>(controller.state()).courses;
        // The find index had loaded contents: a refresh empties them.
        auto withContents = std::get<CourseListLoaded>(controller.state());
        // The state is put in by hand, so the test needs no real content load. The empty chapter
        // list is enough, as only the presence of the key matters.
        withContents.contents.insert(QStringLiteral("KH01"), {});
        withContents.indexStatus = CourseFindIndexStatus::ready;
        controller.setState(withContents);

        // The first list gives KH01 7 views left. Changing it to 2 on the service proves that the
        // refreshed list really came from a new request.
        service.control(QStringLiteral("views"), {{QStringLiteral("courseId"), QStringLiteral("KH01")},
                                                  {QStringLiteral("views"), 2}});
        // Created after setState, so the signal of that call is not taken for the end of the
        // refresh.
        QSignalSpy states(&controller, &CourseListController::stateChanged);
        controller.refreshCourses(session.idUser);
        QCOMPARE(controller.kind(), CourseListController::Loaded); // no loading state in between
        // The kind stays Loaded throughout, so only the signal shows that the new list has
        // arrived.
        QVERIFY(states.wait(15000));
        const auto &after = std::get<CourseListLoaded>(controller.state());
        QCOMPARE(after.courses.size(), before.size());
        QCOMPARE(after.courses[0].viewsLeft, 2);
        QVERIFY(after.contents.isEmpty());
        QCOMPARE(after.indexStatus, CourseFindIndexStatus::idle);

        // A failed refresh replaces the list by the error.
        service.control(QStringLiteral("fault"), {{QStringLiteral("path"), QStringLiteral("/ostrevan/api/courses/users")},
                                                  {QStringLiteral("kind"), QStringLiteral("status")},
                                                  {QStringLiteral("status"), 503},
                                                  {QStringLiteral("body"), QStringLiteral("down")}});
        controller.refreshCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::Error));
        QVERIFY(!controller.message().isEmpty());
        // The row model follows the state: its rows go away with the list, so the page shows no
        // old courses beside the error.
        QCOMPARE(controller.courses()->count(), 0);
    }

    // The find index's background load: every missing course at once, one run at a time, a
    // retry for exactly the courses that failed.
    void contentLoadFillsTheFindIndex()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        CourseListController controller(fixture.get<CourseService>());
        controller.loadCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::Loaded));
        // KH03 fails once, so the first run ends with one failure and the retry can succeed.
        service.control(QStringLiteral("fault"), fault(QStringLiteral("/ostrevan/api/courses/detail/KH03"),
                                                       QStringLiteral("status"), 1));
        service.clearLog();

        // The dialog opened twice while the first load runs: one run.
        controller.requestContentLoad(session.idUser);
        QCOMPARE(indexStatus(controller), CourseFindIndexStatus::loading);
        controller.requestContentLoad(session.idUser);
        // The direct call is ignored during a run just as the dialog's request is; otherwise ids
        // would appear twice in the log below.
        controller.loadCourseContents(session.idUser);
        QVERIFY(QTest::qWaitFor([&] { return indexStatus(controller) != CourseFindIndexStatus::loading; }, 15000));
        QCOMPARE(detailRequests(service), (QStringList{"202", "KH01", "KH03", "KH04"}));
        QCOMPARE(indexStatus(controller), CourseFindIndexStatus::failure);
        QCOMPARE(std::get<CourseListLoaded>(controller.state()).indexMessage,
                 QStringLiteral("Chưa tải được nội dung của 1 khóa học."));
        // One failure does not discard the others: the three courses that arrived stay and are not
        // asked for again.
        QCOMPARE(contentKeys(controller), (QStringList{"202", "KH01", "KH04"}));
        QCOMPARE(std::get<CourseListLoaded>(controller.state()).contents.value("KH01").size(), 2);

        service.clearLog();
        controller.requestContentLoad(session.idUser);
        QVERIFY(QTest::qWaitFor([&] { return indexStatus(controller) == CourseFindIndexStatus::ready; }, 15000));
        QCOMPARE(detailRequests(service), QStringList{"KH03"});
        QCOMPARE(contentKeys(controller), (QStringList{"202", "KH01", "KH03", "KH04"}));
        // The message of the failed run has to go once the retry succeeds.
        QVERIFY(!std::get<CourseListLoaded>(controller.state()).indexMessage);

        // Everything loaded: nothing more is asked for.
        service.clearLog();
        QSignalSpy states(&controller, &CourseListController::stateChanged);
        controller.requestContentLoad(session.idUser);
        controller.loadCourseContents(session.idUser);
        // Nothing should happen here, so the test can only watch for a while: 300 ms without a
        // state change.
        QVERIFY(!states.wait(300));
        QVERIFY(detailRequests(service).isEmpty());
    }

    // A refresh while the contents load: all requests were out together, and their results are
    // dropped, since they belong to a list no longer shown.
    void refreshDropsARunningContentLoad()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        CourseListController controller(fixture.get<CourseService>());
        controller.loadCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::Loaded));
        // Long enough for the refresh to finish while the old content requests are still held
        // back.
        const int delayMs = 4000;
        service.control(QStringLiteral("fault"), fault(QStringLiteral("/ostrevan/api/courses/detail/"),
                                                       QStringLiteral("slow"), 0, delayMs));
        service.clearLog();
        QElapsedTimer clock;
        clock.start();
        controller.requestContentLoad(session.idUser);
        // All four requests have to arrive within 3500 ms, before the first delayed answer at 4000
        // ms. Requests sent one after another would reach only one by then.
        QVERIFY(QTest::qWaitFor([&] { return detailRequests(service).size() == 4; }, delayMs - 500));

        controller.refreshCourses(session.idUser);
        QVERIFY(QTest::qWaitFor([&] { return indexStatus(controller) == CourseFindIndexStatus::idle; }, 15000));
        // Waits until 5500 ms after the start, 1500 ms past the time the delayed answers are due,
        // so late results have had their chance to spoil the new list.
        QVERIFY(QTest::qWaitFor([&] { return clock.elapsed() > delayMs + 1500; }, delayMs + 3000));
        // Needed beside the status check, as a list that is not loaded would read as idle too.
        QCOMPARE(controller.kind(), CourseListController::Loaded);
        QCOMPARE(indexStatus(controller), CourseFindIndexStatus::idle);
        QVERIFY(std::get<CourseListLoaded>(controller.state()).contents.isEmpty());
    }

    void kickDuringContentLoadEndsTheSession()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        CourseListController controller(fixture.get<CourseService>());
        controller.loadCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::Loaded));
        service.control(QStringLiteral("kick"), {{QStringLiteral("userName"), QStringLiteral("hocvien1")}});
        // The list is already on screen here, yet the kick ends the whole session instead of
        // counting as courses that failed to load.
        controller.requestContentLoad(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::SessionEnded));
        QCOMPARE(controller.message(), SessionKickedError().text());
    }

    void garbageListIsAnError()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        // A web page in place of JSON must end as an error and not as an empty list.
        service.control(QStringLiteral("fault"), {{QStringLiteral("path"), QStringLiteral("/ostrevan/api/courses/users")},
                                                  {QStringLiteral("kind"), QStringLiteral("html")}});
        CourseListController controller(fixture.get<CourseService>());
        controller.loadCourses(session.idUser);
        QVERIFY(waitForKind(&controller, CourseListController::Error));
    }

    void courseContentLoads()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        CourseContentController content(fixture.get<CourseService>());
        content.loadCourseContent(QStringLiteral("KH01"), session.idUser);
        QVERIFY(waitForKind(&content, CourseContentController::Loaded));
        const QList<Chapter> chapters = content.chapters();
        QCOMPARE(chapters.size(), 2);
        // Counts the parts of all lessons in both chapters, so a part lost at any level of the
        // decoding shows.
        int videos = 0;
        for (const Chapter &chapter : chapters)
            for (const Lesson &lesson : chapter.lessons)
                videos += lesson.parts.size();
        QCOMPARE(videos, 5);
    }

    // An empty `fault` means the service answers normally. The rows with blanks around the
    // fallback also check that they are trimmed before it is returned.
    void documentLinkFallsBack_data()
    {
        QTest::addColumn<QString>("resourceId");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected"); // "{web}" stands for the service's web root
        QTest::newRow("service link") << "R1" << "https://x.example/old.pdf" << "" << "{web}/tai-lieu/R1.pdf";
        QTest::newRow("empty link") << "R3" << "  https://x.example/r3.pdf " << "" << "https://x.example/r3.pdf";
        QTest::newRow("server down") << "R1" << " https://x.example/r1.pdf" << "down" << "https://x.example/r1.pdf";
        QTest::newRow("garbage") << "R1" << "https://x.example/r1.pdf" << "garbage" << "https://x.example/r1.pdf";
        QTest::newRow("error status") << "R1" << "https://x.example/r1.pdf" << "status" << "https://x.example/r1.pdf";
    }
    void documentLinkFallsBack()
    {
        QFETCH(QString, resourceId);
        QFETCH(QString, fallback);
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        // Set after the sign-in and only for the resource path, so the link lookup is the one
        // thing that fails. The failure must not reach the caller, who gets the fallback.
        if (!fault.isEmpty())
            service.control(QStringLiteral("fault"), {{QStringLiteral("path"), QStringLiteral("/ostrevan/api/courses/resources")},
                                                      {QStringLiteral("kind"), fault},
                                                      {QStringLiteral("status"), 500},
                                                      {QStringLiteral("body"), QStringLiteral("oops")}});
        const QString link = runTask(fixture.get<CourseService>()->resolveDocumentLink(
            QStringLiteral("KH01"), fallback, resourceId, session.idUser));
        QCOMPARE(link, expected.replace(QStringLiteral("{web}"), service.webBase()));
    }

    void openDocumentOnlyOpensWebAddresses()
    {
        FakeService service;
        CourseFixture fixture(service);
        const UserSession session = fixture.signIn();
        auto courses = fixture.get<CourseService>();
        LessonResource r2{QStringLiteral("UNKNOWN2"), QStringLiteral("Script"), QStringLiteral("javascript:alert('zxr')"), true};
        QVERIFY(!runTask(courses->openDocument(QStringLiteral("KH01"), r2, session.idUser)));
        LessonResource r4{QStringLiteral("UNKNOWN"), QStringLiteral("FTP"), QStringLiteral("ftp://files.example/r4.pdf"), false};
        QVERIFY(!runTask(courses->openDocument(QStringLiteral("KH01"), r4, session.idUser)));
        // Checked after both refusals: neither the script nor the FTP address may reach the
        // launcher, whatever the boolean says.
        QVERIFY(fixture.launcher->opened().isEmpty());
        LessonResource r1{QStringLiteral("R1"), QStringLiteral("PDF"), QStringLiteral("https://x.example/r1.pdf"), false};
        QVERIFY(runTask(courses->openDocument(QStringLiteral("KH01"), r1, session.idUser)));
        // The link from the service wins over the address stored in the resource.
        QCOMPARE(fixture.launcher->opened(), (QList<QUrl>{QUrl(service.webBase() + QStringLiteral("/tai-lieu/R1.pdf"))}));
        // A launcher that declines makes openDocument return false, though the address itself is
        // fine.
        fixture.launcher->setAnswer(false);
        QVERIFY(!runTask(courses->openDocument(QStringLiteral("KH01"), r1, session.idUser)));
    }
};

QTEST_GUILESS_MAIN(TstCourseService)
#include "tst_course_service.moc"
