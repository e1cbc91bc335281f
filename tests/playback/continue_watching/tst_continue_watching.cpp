// The dashboard's continue-watching row from the real stores in a throwaway home and the fake
// service's catalogue: which videos it offers, in which order, and where choosing one leads.
#include "playback/player_fixture.h"

#include "core/route_table.h"
#include "courses/dashboard/course_list_controller.h"
#include "courses/catalogue/course_service.h"
#include "platform/recording_url_launcher.h"
#include "playback/continue_watching/continue_watching_controller.h"
#include "playback/continue_watching/continue_watching_texts.h"
#include "playback/continue_watching/watch_history_recorder.h"
#include "playback/continue_watching/watch_history_store.h"
#include "playback/playback_routes.h"
#include "courses/course_pages/player_args.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// A fixed evening hour in local time keeps videos opened minutes ago on the same calendar day,
// whatever time zone the test runs in.
const QDateTime kNow = QDateTime(QDate(2026, 3, 12), QTime(20, 0), Qt::LocalTime).toUTC();

// One video opened on this machine: by whom, when, and where it was left (0: no saved position,
// as after playing it to its end).
struct Seed {
    QString userId;
    QString courseId;
    QString videoId;
    // What counts is whether this is 0: the test saves 30000 ms for each seed and afterwards
    // removes the position where this is 0.
    qint64 savedMs;
    int minutesAgo;
};

} // namespace

// Lets a list of seeds be a column in the test data. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Seed>)

class TestContinueWatching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startLibmpvAsTheAppDoes();
        QVERIFY(service.isRunning());
        // The route table is shared by the whole process, so it is emptied first and filled once
        // for all tests.
        RouteTable::clear();
        registerPlaybackRoutes();
    }

    void init()
    {
        // This comes first: the stores below are built on the preferences of the fixture it fills.
        startSignedIn(service, fixture);
        // Links are recorded instead of opening a browser on the machine that runs the tests.
        ServiceRegistry::instance().registerLazySingleton<UrlLauncher>([] { return std::make_shared<RecordingUrlLauncher>(); });
        progress = std::make_shared<ProgressStore>(fixture->preferences);
        // The history takes the progress store because a video without a saved position has
        // nothing to go back to and loses its place.
        history = std::make_shared<WatchHistoryStore>(fixture->preferences, progress);
    }
    void cleanup()
    {
        // Released in the reverse order of init(), so the stores let go before the fixture whose
        // preferences they use.
        history.reset();
        progress.reset();
        fixture.reset();
    }

    void offersTheLastUnfinishedVideos_data()
    {
        QTest::addColumn<QList<Seed>>("seeds");
        // Service switches after the videos were watched: "owned:<course>,<course>", "remove:<video>".
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("one unfinished") << QList<Seed>{{"101", "KH01", "V1111", 30000, 10}} << QStringList()
                                        << QStringList{"V1111"};
        // Opened 40, 30, 20 and 10 minutes ago: the newest three are shown in that order, across
        // courses, and V1111 falls off the end.
        QTest::newRow("newest first, three at most")
            << QList<Seed>{{"101", "KH01", "V1111", 30000, 40}, {"101", "KH01", "V1112", 30000, 30},
                           {"101", "KH01", "V1121", 30000, 20}, {"101", "202", "2111", 30000, 10}}
            << QStringList() << QStringList{"2111", "V1121", "V1112"};
        // V1112 is the newer one, but its position is gone, so it does not appear, not even lower
        // down.
        QTest::newRow("a finished video is not offered")
            << QList<Seed>{{"101", "KH01", "V1111", 30000, 30}, {"101", "KH01", "V1112", 0, 10}} << QStringList()
            << QStringList{"V1111"};
        // The new list of owned courses leaves out 202, and its video 2111 goes with it, although
        // the position is still saved.
        QTest::newRow("course no longer owned")
            << QList<Seed>{{"101", "KH01", "V1111", 30000, 30}, {"101", "202", "2111", 30000, 10}}
            << QStringList{"owned:KH01,KH03,KH04"} << QStringList{"V1111"};
        QTest::newRow("video no longer in the course")
            << QList<Seed>{{"101", "KH01", "V1111", 30000, 30}, {"101", "KH01", "V1112", 30000, 10}}
            << QStringList{"remove:V1112"} << QStringList{"V1111"};
        // The limit of three applies after entries have been dropped. Cutting the history to three
        // first would leave V1121 and V1112 alone.
        QTest::newRow("a dropped entry makes room for an older one")
            << QList<Seed>{{"101", "KH01", "V1111", 30000, 40}, {"101", "KH01", "V1112", 30000, 30},
                           {"101", "KH01", "V1121", 30000, 20}, {"101", "KH01", "V1122", 30000, 10}}
            << QStringList{"remove:V1122"} << QStringList{"V1121", "V1112", "V1111"};
        QTest::newRow("another account's videos")
            << QList<Seed>{{"102", "KH01", "V1121", 30000, 10}, {"101", "KH01", "V1111", 30000, 30}} << QStringList()
            << QStringList{"V1111"};
        // Both accounts opened the same video. 101 finished it and 102 stopped at 30 seconds; the
        // account is part of the key, so 102's position must not bring the video back for 101.
        QTest::newRow("only another account's position")
            << QList<Seed>{{"101", "KH01", "V1111", 0, 30}, {"102", "KH01", "V1111", 30000, 10}} << QStringList()
            << QStringList();
        QTest::newRow("nothing watched yet") << QList<Seed>{} << QStringList() << QStringList();
    }
    void offersTheLastUnfinishedVideos()
    {
        QFETCH(QList<Seed>, seeds);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, shown);

        for (const Seed &seed : seeds) {
            const ProgressKey key{seed.userId, seed.courseId, seed.videoId};
            // Saved before the video is recorded, and even for seeds that end without a position,
            // because recording a video drops those that have none.
            QVERIFY(progress->save(key, 30000ms));
            QVERIFY(history->touch(seed.userId, {seed.courseId, seed.videoId, kNow.addSecs(-60 * seed.minutesAgo), 60000}));
        }
        // Played to the end afterwards: the player cleared the position.
        for (const Seed &seed : seeds) {
            // This needs a loop of its own, after all the videos are recorded; removing positions
            // earlier would let the next recording drop the entry, and the row would never have to
            // filter it.
            if (seed.savedMs == 0)
                QVERIFY(progress->remove({seed.userId, seed.courseId, seed.videoId}));
        }
        // The service changes after the history is written and before load(), so the stored
        // entries point to things the catalogue no longer has.
        for (const QString &change : switches) {
            // The part before the first colon names the switch and the rest is its value:
            // "owned:KH01,KH03" gives "owned" and "KH01,KH03", which is then split at the commas.
            const QString what = change.section(':', 0, 0);
            const QString value = change.section(':', 1);
            if (what == "owned")
                service.control("owned", {{"idUser", "101"}, {"courseIds", QJsonArray::fromStringList(value.split(','))}});
            else
                service.control("remove-video", {{"videoId", value}});
        }

        const QList<ContinueWatchingEntry> entries = load();
        QStringList ids;
        for (const ContinueWatchingEntry &entry : entries)
            ids << entry.videoId;
        // Compares order as well as content.
        QCOMPARE(ids, shown);
    }

    // What an entry says: the video's name from the course's content, the course, the position.
    void anEntryNamesTheVideoAndCourse()
    {
        QVERIFY(progress->save({"101", "KH01", "V1112"}, 425000ms));
        QVERIFY(history->touch("101", {"KH01", "V1112", kNow.addDays(-1), 600000}));
        const QList<ContinueWatchingEntry> entries = load();
        QCOMPARE(entries.size(), 1);
        // The history was given ids, a time and a length, so both names have to come from the
        // service.
        QCOMPARE(entries[0].title, QStringLiteral("Cài đặt trình biên dịch"));
        QCOMPARE(entries[0].courseName, QStringLiteral("Lập trình C++ cơ bản"));
        QCOMPARE(entries[0].positionMs, qint64(425000));
        QCOMPARE(entries[0].lengthMs, qint64(600000));
        // 425000 ms is 425 seconds, or 7 minutes and 5 seconds; 600000 ms is 10 minutes.
        QCOMPARE(controller->model()->index(0).data(ContinueWatchingListModel::PositionTextRole).toString(),
                 QStringLiteral("Đã xem đến 7:05 / 10:00"));
        QCOMPARE(controller->model()->index(0).data(ContinueWatchingListModel::WhenTextRole).toString(), QStringLiteral("Hôm qua"));
        // The spoken text joins the title, the course, the position and the day with commas, in
        // that order.
        QCOMPARE(controller->model()->index(0).data(ContinueWatchingListModel::AccessibleTextRole).toString(),
                 QStringLiteral("Cài đặt trình biên dịch, Lập trình C++ cơ bản, Đã xem đến 7:05 / 10:00, Hôm qua"));
    }

    // Choosing an entry goes through the player's usual route: its checks, then the resume
    // prompt with the saved position.
    void choosingOneOffersTheSavedPosition()
    {
        QVERIFY(progress->save({"101", "KH01", "V1111"}, 30000ms));
        // A length of 0 means that it is not known.
        QVERIFY(history->touch("101", {"KH01", "V1111", kNow, 0}));
        // load() also fills the controller that the next line asks, so it has to come first.
        QCOMPARE(load().size(), 1);
        const PlayerArgs args = controller->playerArgs(0);
        QCOMPARE(args.courseName, QStringLiteral("Lập trình C++ cơ bản"));

        // Forgets the requests made by load(), so the check on the log below sees those of the
        // player's route alone.
        service.clearLog();
        // Parent of the driver, and the owner handed to the route for what it builds; all of it
        // goes when the test ends.
        QObject scope;
        const RouteHolders holders = RouteTable::find("/player")->holders(QVariant::fromValue(args), &scope);
        // The route hands out its objects by name as variants. The cast gives null if the name is
        // missing or the type differs, which the next check catches.
        auto *logic = qobject_cast<PlayerLogic *>(holders.value("logic").value<QObject *>());
        QVERIFY(logic);
        auto *driver = new PlayerStreamController(quietBuildController(), progress, std::make_shared<RecordingUrlLauncher>(), &scope);
        // Set before the logic, because saved positions are kept per account and the driver needs
        // the id to find this one.
        driver->setUserId(args.userId);
        // Listening starts before the logic is attached, so the question cannot slip by.
        QSignalSpy asked(driver, &PlayerStreamController::resumeQuestion);
        driver->setLogic(logic);
        // The video is opened by a real player, hence the long limit.
        QTRY_VERIFY_WITH_TIMEOUT(asked.count() == 1, 30000);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("0:30"));
        // The request shows that the route asked the service about the course instead of going
        // straight to the video.
        QVERIFY(!service.requestsTo("/ostrevan/api/courses/checkPause/KH01").isEmpty());
        driver->close();
    }

    // Opening a video makes it the account's newest, with its length; videos that have nothing
    // to go back to leave the list then.
    void openingAVideoRecordsIt()
    {
        QVERIFY(progress->save({"101", "KH01", "V1121"}, 30000ms));
        QVERIFY(history->touch("101", {"KH01", "V1121", kNow.addDays(-3), 0}));
        // Newer than V1121 but without a position, so it is the one that should leave the list.
        QVERIFY(history->touch("101", {"KH01", "V1122", kNow.addDays(-2), 0})); // no position
        PlayerLogic logic(fixture->get<PlayerRepository>());
        auto *driver = new PlayerStreamController(quietBuildController(), progress, std::make_shared<RecordingUrlLauncher>());
        WatchHistoryRecorder recorder(history);
        // The recorder is attached before the video is loaded, so that it sees the opening.
        recorder.setDriver(driver);
        driver->setUserId("101");
        driver->setLogic(&logic);
        logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(driver->isOpened(), 30000);
        const QList<WatchHistoryEntry> entries = history->entries("101");
        QStringList ids;
        for (const WatchHistoryEntry &entry : entries)
            ids << entry.videoId;
        // V1111 is new and comes first, V1121 keeps its place thanks to its position, and V1122 is
        // gone.
        QCOMPARE(ids, QStringList({"V1111", "V1121"}));
        QCOMPARE(entries[0].lengthMs, qint64(driver->controller()->duration().count()));
        // Without this, a recorded 0 could match a player that reports 0 as well.
        QVERIFY(entries[0].lengthMs > 0);
        QVERIFY(history->entries("102").isEmpty());
        // The driver has no parent and is deleted by hand, while the logic and the recorder it
        // works with still exist.
        delete driver;
    }

    void historyIsKeptPerAccount_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("otherId");
        QTest::newRow("different accounts") << "101" << "102";
        // The id is trimmed before it is compared. "1011" begins with "101" but is another
        // account, so matching on the beginning would fail here.
        QTest::newRow("blanks around the id are the same account") << " 101 " << "1011";
    }
    void historyIsKeptPerAccount()
    {
        QFETCH(QString, userId);
        QFETCH(QString, otherId);
        QVERIFY(progress->save({"101", "KH01", "V1111"}, 30000ms));
        QVERIFY(history->touch("101", {"KH01", "V1111", kNow, 0}));
        QCOMPARE(history->entries(userId).size(), 1);
        QVERIFY(history->entries(otherId).isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("when");
        QTest::newRow("today, length known") << 65000LL << 600000LL << 0 << "Đã xem đến 1:05 / 10:00" << "Hôm nay";
        QTest::newRow("yesterday, length unknown") << 425000LL << 0LL << 1 << "Đã xem đến 7:05" << "Hôm qua";
        // 3729 seconds are 1 hour, 2 minutes and 9 seconds. Once hours are shown, the minutes take
        // two digits; without hours they take as many as they need, as in 1:05.
        QTest::newRow("within the week") << 3729000LL << 7200000LL << 6 << "Đã xem đến 1:02:09 / 2:00:00" << "6 ngày trước";
        // Below a minute the 0 for the minutes stays. 45 days before 12 March 2026 is 26 January,
        // written with the day first.
        QTest::newRow("after a long break: the date") << 5000LL << 60000LL << 45 << "Đã xem đến 0:05 / 1:00" << "26/01/2026";
    }
    void texts()
    {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, lengthMs);
        QFETCH(int, daysAgo);
        QFETCH(QString, position);
        QFETCH(QString, when);
        QCOMPARE(continue_watching_texts::positionText(positionMs, lengthMs), position);
        // Both moments are passed in, so the result does not depend on the machine's clock.
        QCOMPARE(continue_watching_texts::whenText(kNow.addDays(-daysAgo), kNow), when);
    }

private:
    // The dashboard's course list for student 101, then the row built from it.
    QList<ContinueWatchingEntry> load()
    {
        list = std::make_unique<CourseListController>(fixture->get<CourseService>());
        list->loadCourses("101");
        // Initial counts as still waiting, as the first look may come before loading has begun.
        if (!QTest::qWaitFor([&] { return list->kind() != CourseListController::Loading && list->kind() != CourseListController::Initial; }, 10000)
            || list->kind() != CourseListController::Loaded)
            return {};
        controller = std::make_unique<ContinueWatchingController>(history, progress, fixture->get<CourseService>());
        // The clock is set before the list, so that ages are measured from the fixed moment and
        // not from the real time.
        controller->setClock([] { return kNow; });
        controller->setUserId("101");
        // The reload may finish inside setCourseList(). The spy is therefore in place beforehand,
        // and waiting happens just when it has caught nothing; otherwise a signal already past
        // would cost the full 10 seconds.
        QSignalSpy reloaded(controller.get(), &ContinueWatchingController::reloaded);
        // This comes last because it starts the reload, which needs the clock and the account.
        controller->setCourseList(list.get());
        if (reloaded.isEmpty())
            reloaded.wait(10000);
        return controller->entries();
    }

    // One service runs for the whole class. Declared first, it is destroyed last, after the
    // objects that talk to it.
    FakeService service;
    std::optional<PlayerFixture> fixture;
    std::shared_ptr<ProgressStore> progress;
    std::shared_ptr<WatchHistoryStore> history;
    std::unique_ptr<CourseListController> list;
    // It is given the course list as a bare pointer; declared after the list, it is destroyed
    // before it.
    std::unique_ptr<ContinueWatchingController> controller;
};

QTEST_GUILESS_MAIN(TestContinueWatching)
#include "tst_continue_watching.moc"
