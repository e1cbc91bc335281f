// The "/player" route's holders: the table of contents takes the course contents the course page
// below has loaded, and fetches them itself only when none of that course and student is at hand.
#include "playback/player_fixture.h"

#include "core/route_table.h"
#include "courses/course_pages/course_content_controller.h"
#include "courses/catalogue/course_service.h"
#include "playback/playback_routes.h"
#include "courses/course_pages/player_args.h"
#include "platform/recording_url_launcher.h"

#include <QtTest>

class TestPlayerRoute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(service.isRunning());
        RouteTable::clear();
        registerPlaybackRoutes();
    }

    void init()
    {
        service.control("reset");
        fixture.emplace(service);
        // Course contents come through the course service, which opens documents too.
        ServiceRegistry::instance().registerLazySingleton<UrlLauncher>([] { return std::make_shared<RecordingUrlLauncher>(); });
        fixture->signIn();
    }
    void cleanup() { fixture.reset(); }

    void contentsComeFromThePageBelowWhenItHoldsThem_data()
    {
        QTest::addColumn<QString>("loadedCourse");
        QTest::addColumn<QString>("loadedUser");
        QTest::addColumn<bool>("waitForIt");
        QTest::addColumn<int>("fetches");
        // fetches: all requests for contents, the page below's own included.
        QTest::newRow("same course, loaded") << "KH01" << "101" << true << 1;
        QTest::newRow("none given") << "" << "" << true << 1;
        QTest::newRow("another course") << "KH03" << "101" << true << 2;
        QTest::newRow("another student") << "KH01" << "102" << true << 2;
        QTest::newRow("still loading") << "KH01" << "101" << false << 2;
    }
    void contentsComeFromThePageBelowWhenItHoldsThem()
    {
        QFETCH(QString, loadedCourse);
        QFETCH(QString, loadedUser);
        QFETCH(bool, waitForIt);
        QFETCH(int, fetches);

        service.clearLog();
        QObject below;
        QPointer<CourseContentController> loaded;
        if (!loadedCourse.isEmpty()) {
            loaded = new CourseContentController(fixture->get<CourseService>(), &below);
            loaded->loadCourseContent(loadedCourse, loadedUser);
            if (waitForIt)
                QTRY_VERIFY_WITH_TIMEOUT(loaded->kind() != CourseContentController::Loading, 10000);
        }

        PlayerArgs args{QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("V1111"), QString(), loaded, QString()};
        QObject scope;
        const RouteHolders holders = RouteTable::find(QStringLiteral("/player"))->holders(QVariant::fromValue(args), &scope);
        auto *content = qobject_cast<CourseContentController *>(holders.value(QStringLiteral("content")).value<QObject *>());
        QVERIFY(content);
        QVERIFY(content != loaded); // the player page's own holder: it goes with the page
        QTRY_VERIFY_WITH_TIMEOUT(content->kind() == CourseContentController::Loaded, 10000);
        QVERIFY(!content->chapters().isEmpty());
        if (loaded) // its own fetch counts too, once it has surely arrived
            QTRY_VERIFY_WITH_TIMEOUT(loaded->kind() != CourseContentController::Loading, 10000);
        QCOMPARE(int(service.requestsTo(QStringLiteral("/ostrevan/api/courses/detail/")).size()), fetches);
    }

private:
    FakeService service;
    std::optional<PlayerFixture> fixture;
};

QTEST_GUILESS_MAIN(TestPlayerRoute)
#include "tst_player_route.moc"
