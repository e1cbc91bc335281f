/*
 * Checks how a pushed route name becomes a page with its own holders, and that pages, holders and
 * the current-route tracker stay in step as routes close. The route table is shared through static
 * calls, so it is refilled before each test. The tests build a tracker, a router on it and then a
 * navigator, which must be connected before the first push because it supplies the pages. An
 * unknown name still opens the not-found page, whereas a wrong argument or a failing factory
 * returns null and leaves the tracker at "/".
 */
#include "core/app_error.h"
#include "core/current_route_tracker.h"
#include "core/route_table.h"
#include "core/router.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Stands in for AppShell's StackView: builds a page object for every push request and
// destroys pages as the router pops them.
struct FakeNavigator {
    // Only a reference, so the router has to outlive the navigator.
    Router &router;
    QList<QObject *> pages;

    // Connects to the router's three requests, so it must exist before anything is pushed. The
    // lambdas run directly inside the router's emit, which means a page is attached by the time
    // push() returns.
    explicit FakeNavigator(Router &r) : router(r)
    {
        QObject::connect(&router, &Router::pushRequested, &router, [this](RouteScope *scope) {
            auto *page = new QObject;
            page->setObjectName(scope->page());
            pages.append(page);
            router.attach(scope, page);
        });
        // takeLast() needs a non-empty list; that holds as long as the router requests one pop per
        // pushed page.
        QObject::connect(&router, &Router::popRequested, &router, [this] { delete pages.takeLast(); });
        QObject::connect(&router, &Router::popToHomeRequested, &router, [this] {
            // qDeleteAll frees the pages but leaves their pointers in the list. Without the
            // clear() that follows, the destructor would delete them a second time.
            qDeleteAll(pages);
            pages.clear();
        });
    }
    // The pages have no parent, so any still open at the end of a test are freed here. Being
    // declared after the router, the navigator is destroyed first, while the router still exists.
    ~FakeNavigator() { qDeleteAll(pages); }
};

// A minimal holder whose lifetime the tests can watch. Created with the scope as its parent, it is
// deleted along with that scope.
struct Holder : QObject {
    using QObject::QObject;
    // Copied from the route's record by the factory, which lets a test see that the arguments
    // reached the holder.
    QString loaded;
};
} // namespace

// The argument record of the test's "/player".
struct VideoArgs {
    // Q_GADGET gives the record a meta-object while it stays a plain value that can be copied into
    // a QVariant and read back by type.
    Q_GADGET
public:
    QString videoId;
    bool operator==(const VideoArgs &) const = default;
};

// Each test uses a fresh tracker, router and navigator; only the route table is shared between
// them.
class TestRouter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Needed before the additions below, since adding a name twice throws AppError. It also
        // removes "/broken", which one test adds for itself.
        RouteTable::clear();
        RouteTable::add<VideoArgs>(QStringLiteral("/player"), {QStringLiteral("ZxrStudy.Playback"), QStringLiteral("PlayerScreen")},
                                   [](const VideoArgs &args, QObject *scope) {
                                       auto *logic = new Holder(scope);
                                       logic->loaded = args.videoId; // "immediately told to load"
                                       // The key becomes the property name under which the page
                                       // receives the holder.
                                       return RouteHolders{{QStringLiteral("logic"), QVariant::fromValue<QObject *>(logic)}};
                                   });
        // Has neither a record type nor a holder factory, so it opens with no argument as well as
        // with a map.
        RouteTable::add(QStringLiteral("/lesson-videos"), {QStringLiteral("ZxrStudy.Courses"), QStringLiteral("LessonVideosScreen")});
        RouteTable::setNotFoundPage({QStringLiteral("ZxrStudy"), QStringLiteral("RouteNotFoundScreen")});
    }

    void namesResolveToTheirPageOrNotFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QUrl>("url");
        // The URL comes from module and page, with dots in the module turned into slashes:
        // ZxrStudy.Courses and LessonVideosScreen give ZxrStudy/Courses/LessonVideosScreen.qml.
        const QUrl notFound(QStringLiteral("qrc:/ZxrStudy/RouteNotFoundScreen.qml"));
        QTest::newRow("listed") << "/lesson-videos" << "LessonVideosScreen"
                                << QUrl(QStringLiteral("qrc:/ZxrStudy/Courses/LessonVideosScreen.qml"));
        QTest::newRow("unlisted") << "/nowhere" << "RouteNotFoundScreen" << notFound;
        QTest::newRow("case differs") << "/Lesson-Videos" << "RouteNotFoundScreen" << notFound;
        QTest::newRow("home is never pushed") << "/" << "RouteNotFoundScreen" << notFound;
        QTest::newRow("route no module added here") << "/forget-password" << "RouteNotFoundScreen" << notFound;
    }

    void namesResolveToTheirPageOrNotFound()
    {
        QFETCH(QString, name);
        QFETCH(QString, page);
        QFETCH(QUrl, url);
        CurrentRouteTracker tracker;
        Router router(tracker);
        FakeNavigator navigator(router);
        // Non-null even for unlisted names, because those get a scope for the not-found page.
        // hasRoute() is what tells the two cases apart.
        RouteScope *scope = router.push(name, QVariantMap{{QStringLiteral("x"), 1}});
        QVERIFY(scope);
        QCOMPARE(scope->page(), page);
        QCOMPARE(scope->pageUrl(), url);
        QCOMPARE(router.hasRoute(name), page != QStringLiteral("RouteNotFoundScreen"));
        QCOMPARE(scope->name(), name); // the route keeps its name as its settings
        QCOMPARE(tracker.currentRoute(), name);
    }

    void eachPushGetsItsOwnHoldersThatGoWithThePage()
    {
        CurrentRouteTracker tracker;
        Router router(tracker);
        FakeNavigator navigator(router);
        const QVariant args = QVariant::fromValue(VideoArgs{QStringLiteral("7")});
        RouteScope *first = router.push(QStringLiteral("/player"), args);
        RouteScope *second = router.push(QStringLiteral("/player"), args);
        // QPointer turns null when its object is deleted, which makes the lifetime checks below
        // possible without touching freed memory.
        QPointer<QObject> firstLogic = first->holders().value(QStringLiteral("logic")).value<QObject *>();
        QPointer<QObject> secondLogic = second->holders().value(QStringLiteral("logic")).value<QObject *>();
        QVERIFY(firstLogic && secondLogic);
        QVERIFY(firstLogic != secondLogic);
        QCOMPARE(static_cast<Holder *>(firstLogic.data())->loaded, QStringLiteral("7"));
        // The page is built with the route, its record and its holders by property name.
        const QVariantMap properties = first->initialProperties();
        QCOMPARE(properties.value(QStringLiteral("route")).value<QObject *>(), first);
        QCOMPARE(properties.value(QStringLiteral("args")).value<VideoArgs>().videoId, QStringLiteral("7"));
        QCOMPARE(properties.value(QStringLiteral("logic")).value<QObject *>(), firstLogic.data());
        QCOMPARE(router.depth(), 2);

        // Only the top route closes: its holder is gone as soon as pop() returns, while the first
        // route's holder lives on.
        router.pop();
        QVERIFY(!secondLogic);
        QVERIFY(firstLogic);
        router.pop();
        QVERIFY(!firstLogic);
        QCOMPARE(router.depth(), 0);
        router.pop(); // home is never popped
        QCOMPARE(tracker.currentRoute(), QStringLiteral("/"));
    }

    void popToHomeClosesEveryPushedRoute()
    {
        CurrentRouteTracker tracker;
        Router router(tracker);
        FakeNavigator navigator(router);
        // Two routes close below, yet one signal naming "/" is expected: the lesson list in
        // between is not reported as returned to.
        QSignalSpy returned(&tracker, &CurrentRouteTracker::returnedTo);
        router.push(QStringLiteral("/lesson-videos"));
        // A default record with an empty videoId is enough to open the page, since the type has to
        // match and not the content.
        QPointer<QObject> logic = router.push(QStringLiteral("/player"), QVariant::fromValue(VideoArgs{}))
                                      ->holders().value("logic").value<QObject *>();
        QCOMPARE(tracker.currentRoute(), QStringLiteral("/player"));
        QVERIFY(tracker.isCurrent(QStringLiteral("/player")));

        router.popToHome();
        QVERIFY(navigator.pages.isEmpty());
        QVERIFY(!logic);
        QCOMPARE(tracker.currentRoute(), QStringLiteral("/"));
        QCOMPARE(returned.size(), 1);
        QCOMPARE(returned.at(0).at(0).toString(), QStringLiteral("/"));

        // Created after the first popToHome(), so it counts only requests from the second call.
        QSignalSpy requests(&router, &Router::popToHomeRequested);
        router.popToHome(); // nothing above home: nothing asked of the navigator
        QCOMPARE(requests.size(), 0);
    }

    void resultReachesTheOpenerOnlyWhenClosedWithOne()
    {
        CurrentRouteTracker tracker;
        Router router(tracker);
        FakeNavigator navigator(router);

        RouteScope *withResult = router.push(QStringLiteral("/lesson-videos"));
        // The spy has to be in place before finish(), which both delivers the result and closes
        // the route. The scope is not used after that.
        QSignalSpy got(withResult, &RouteScope::returned);
        withResult->finish(QStringLiteral("a@b.vn"));
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).at(0).toString(), QStringLiteral("a@b.vn"));
        QCOMPARE(router.depth(), 0);

        RouteScope *closedOtherwise = router.push(QStringLiteral("/lesson-videos"));
        // Watches the same signal on a route closed by pop(), where no result may be reported.
        QSignalSpy none(closedOtherwise, &RouteScope::returned);
        router.pop();
        QCOMPARE(none.size(), 0);
    }

    void failingHolderFactoryOpensNothing()
    {
        // The factory throws instead of returning holders. push() has to turn that into a warning
        // and a null result, before any page is requested.
        RouteTable::add(QStringLiteral("/broken"), {QStringLiteral("ZxrStudy"), QStringLiteral("BrokenScreen")},
                        [](QObject *) -> RouteHolders { throw AppError(QStringLiteral("no service")); });
        CurrentRouteTracker tracker;
        Router router(tracker);
        FakeNavigator navigator(router);
        // Must be set before the push. It also acts as a check, because Qt Test fails the test if
        // the expected warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Router: cannot open")));
        QCOMPARE(router.push(QStringLiteral("/broken")), nullptr);
        QVERIFY(navigator.pages.isEmpty());
        QCOMPARE(tracker.currentRoute(), QStringLiteral("/"));
    }

    // A route is opened only with its own record: anything else is the pushing page's mistake,
    // shown in the log, and opens nothing.
    void wrongArgumentOpensNothing_data()
    {
        QTest::addColumn<QVariant>("args");
        QTest::newRow("none") << QVariant();
        // The field name and value would fit, but a map is not converted into the record.
        QTest::newRow("a map of the record's fields") << QVariant(QVariantMap{{QStringLiteral("videoId"), QStringLiteral("7")}});
        QTest::newRow("a text") << QVariant(QStringLiteral("7"));
    }
    void wrongArgumentOpensNothing()
    {
        QFETCH(QVariant, args);
        CurrentRouteTracker tracker;
        Router router(tracker);
        FakeNavigator navigator(router);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Router: cannot open /player")));
        // The refusal comes before the navigator is asked for a page, hence the empty page list
        // and the tracker still at home.
        QCOMPARE(router.push(QStringLiteral("/player"), args), nullptr);
        QVERIFY(navigator.pages.isEmpty());
        QCOMPARE(tracker.currentRoute(), QStringLiteral("/"));
    }

    // Both a name already in the table and "/" are refused with an exception. init() has added
    // "/player", while "/" is refused without having been added.
    void aRouteIsAddedOnce()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, RouteTable::add(QStringLiteral("/player"), {QStringLiteral("ZxrStudy"), QStringLiteral("Other")}));
        QVERIFY_THROWS_EXCEPTION(AppError, RouteTable::add(QStringLiteral("/"), {QStringLiteral("ZxrStudy"), QStringLiteral("Home")}));
    }
};

// No GUI application is needed: the pages are bare QObjects, and the page URLs are compared but
// not loaded.
QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
