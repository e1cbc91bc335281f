// Saved positions: the preference key, the store over a real preference file, the rules that
// decide what is worth keeping, and the screen's saving and resume machinery.
#include "playback/scripted_video_controller.h"

#include "platform/preference_store.h"
#include "playback/player/progress_keeper.h"
#include "playback/player/progress_key.h"
#include "playback/player/progress_rules.h"
#include "playback/player/progress_store.h"
#include "playback/player/seek_chain.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Tests how a playback position is remembered, from the bottom up: the hashed key, the store over
// a preference file, the pure rules on what to write, and the keeper that joins these with a
// controller and a seek chain. init gives each test a new home and a new store, so this one key
// can serve them all. The keeper tests run coroutines to their end with QCoro::waitFor, then
// compare what the store holds with the calls the scripted controller recorded.
const ProgressKey kKey{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("345")};

// The failure's text ("" on success). QCoro::waitFor never returns when a task fails after it
// has suspended, so the failure is caught inside a coroutine of our own.
QString failureOf(QCoro::Task<> task)
{
    QString text;
    // The task is moved in as a parameter and so lives in the coroutine's own frame, while a
    // capture would belong to the lambda object. The reference to text stays valid because waitFor
    // returns only when the coroutine is done.
    QCoro::waitFor([](QCoro::Task<> task, QString &text) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const std::exception &e) {
            text = QString::fromUtf8(e.what());
        }
    }(std::move(task), text));
    return text;
}

// A keeper over the test's store with a scripted controller and its own seek chain.
struct KeeperRig
{
    explicit KeeperRig(std::shared_ptr<ProgressStore> store) : keeper(std::move(store), &chain)
    {
        keeper.setController(&controller);
    }
    // The order matters: the keeper holds pointers to the chain and the controller, so it is
    // declared last and destroyed first.
    SeekChain chain;
    ScriptedVideoController controller;
    ProgressKeeper keeper;
};

} // namespace

class TestProgressStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Kept beside the store so that tests can write raw entries the store itself would not
    // produce, and check the file's content directly.
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<ProgressStore> m_store;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_preferences = QCoro::waitFor(PreferenceStore::load(m_home->path() + "/prefs.json"));
        m_store = std::make_shared<ProgressStore>(m_preferences);
    }

    void preferenceKey()
    {
        // SHA-256 of the text ["7","12","345"], computed with sha256sum.
        const QString expected = QStringLiteral(
            "player.video_progress_ms.v1.450bf52dfd32f74daced8cb11d5a6c472b34babe675fa0f11f0a4bc4b88c75e7");
        QCOMPARE(kKey.preferenceKey(), expected);
        const ProgressKey padded{QStringLiteral(" 7 "), QStringLiteral("12\n"), QStringLiteral("\t345")};
        // Spaces, tabs and line breaks around each part are trimmed before hashing, so padded ids
        // find the same entry.
        QCOMPARE(padded.preferenceKey(), expected);
        // Run together, both keys read 712345. Hashing them as a JSON array keeps the borders
        // between the parts, so the two videos do not share an entry.
        QVERIFY(ProgressKey({"7", "1", "2345"}).preferenceKey() != expected);
    }

    void storeRoundTrip()
    {
        QCOMPARE(m_store->load(kKey), std::nullopt);
        QVERIFY(m_store->save(kKey, 30500ms));
        QCOMPARE(m_store->load(kKey), std::optional<milliseconds>(30500ms));
        // Another store reading the same file sees it: it is on disk, not only in memory.
        auto reread = QCoro::waitFor(PreferenceStore::load(m_home->path() + "/prefs.json"));
        QCOMPARE(reread->getInt(kKey.preferenceKey()), std::optional<qint64>(30500));
        // Saving zero removes the entry and does not store a 0; the check of contains() below
        // tells the two apart.
        QVERIFY(m_store->save(kKey, 0ms));
        QCOMPARE(m_store->load(kKey), std::nullopt);
        QVERIFY(!m_preferences->contains(kKey.preferenceKey()));
        // Puts an entry back, so that remove() has something to delete.
        QVERIFY(m_store->save(kKey, 9000ms));
        QVERIFY(m_store->remove(kKey));
        QCOMPARE(m_store->load(kKey), std::nullopt);
    }

    void unusableEntriesReadAsAbsent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("zero") << "zero";
        QTest::newRow("negative") << "negative";
        QTest::newRow("flag") << "flag";
    }
    void unusableEntriesReadAsAbsent()
    {
        QFETCH(QString, kind);
        const QString key = kKey.preferenceKey();
        if (kind == "text")
            m_preferences->setString(key, "30000");
        else if (kind == "zero")
            m_preferences->setInt(key, 0);
        else if (kind == "negative")
            m_preferences->setInt(key, -5);
        else
            m_preferences->setBool(key, true);
        QCOMPARE(m_store->load(kKey), std::nullopt);
    }

    // Both limits are 5 s. At the start 5000 ms is just enough; at the end 94900 of 100000 leaves
    // 5100 ms and is kept, while 95000 leaves exactly 5000 and is not. A duration of 0 means
    // unknown and turns the end rule off. The short video passes the start rule but has only 4000
    // ms left, so it is dropped.
    void worthKeeping_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("worth");
        QTest::newRow("4.9 s") << qint64(4900) << qint64(100000) << false;
        QTest::newRow("5.0 s") << qint64(5000) << qint64(100000) << true;
        QTest::newRow("94.9 of 100") << qint64(94900) << qint64(100000) << true;
        QTest::newRow("95.0 of 100") << qint64(95000) << qint64(100000) << false;
        QTest::newRow("duration unknown") << qint64(500000) << qint64(0) << true;
        QTest::newRow("short video") << qint64(5000) << qint64(9000) << false;
    }
    void worthKeeping()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(bool, worth);
        QCOMPARE(progress_rules::isWorthKeeping(milliseconds(position), milliseconds(duration)), worth);
    }

    // The distance counts in both directions: from 15000 back to 10000 is 5000 ms and enough,
    // while 14900 after 10000 is 4900 and is not. The last row shows that being worth keeping is
    // still required when nothing has been saved yet.
    void changedEnough_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("lastSaved"); // -1: nothing saved
        QTest::addColumn<bool>("changed");
        QTest::newRow("first save") << qint64(10000) << qint64(-1) << true;
        QTest::newRow("2 s later") << qint64(12000) << qint64(10000) << false;
        QTest::newRow("4.9 s later") << qint64(14900) << qint64(10000) << false;
        QTest::newRow("5 s later") << qint64(15000) << qint64(10000) << true;
        QTest::newRow("5 s back") << qint64(10000) << qint64(15000) << true;
        QTest::newRow("not worth keeping") << qint64(3000) << qint64(-1) << false;
    }
    void changedEnough()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, lastSaved);
        QFETCH(bool, changed);
        // Any negative value stands for "nothing saved", as -1 does in the rows.
        const auto last = lastSaved < 0 ? std::nullopt : std::optional<milliseconds>(lastSaved);
        QCOMPARE(progress_rules::isChangedEnough(milliseconds(position), 100000ms, last), changed);
    }

    // Updates at 10, 12 and 14.9 s write only 10 s; 15 s is written next; the last 5 s clear.
    void periodicSavesKeepTheirDistance()
    {
        KeeperRig rig(m_store);
        auto &controller = rig.controller;
        auto &keeper = rig.keeper;
        QCOMPARE(keeper.beginStream(kKey), std::nullopt);
        // Saves without force, waits for it to finish, and returns what the store then holds, not
        // what the keeper believes.
        const auto saveAt = [&](milliseconds p) { QCoro::waitFor(keeper.save(p, false)); return m_store->load(kKey); };
        QCOMPARE(saveAt(4900ms), std::nullopt);
        QCOMPARE(saveAt(10000ms), std::optional(10000ms));
        QCOMPARE(saveAt(12000ms), std::optional(10000ms));
        QCOMPARE(saveAt(14900ms), std::optional(10000ms));
        QCOMPARE(saveAt(15000ms), std::optional(15000ms));
        // The old entry is removed and not just left at 15 s, so a finished video starts from the
        // beginning next time. The keeper forgets its last save too.
        QCOMPARE(saveAt(95000ms), std::nullopt);
        QVERIFY(!keeper.hasSaved());
        // A forced save ignores the distance; a seek back into the first 5 s clears.
        controller.positionValue = 40000ms;
        // Without a position the keeper takes the controller's own, here 40 s.
        QCoro::waitFor(keeper.save(std::nullopt, true));
        QCOMPARE(m_store->load(kKey), std::optional(40000ms));
        controller.positionValue = 41000ms;
        // Only 1 s from the last save, so without force this would have been skipped.
        QCoro::waitFor(keeper.save(std::nullopt, true));
        QCOMPARE(m_store->load(kKey), std::optional(41000ms));
        QCoro::waitFor(keeper.save(2000ms, false));
        QCOMPARE(m_store->load(kKey), std::nullopt);
    }

    void nothingIsSavedWithoutReadyControllerOrWhileResuming()
    {
        KeeperRig rig(m_store);
        auto &controller = rig.controller;
        auto &keeper = rig.keeper;
        // The forced save at 20 s would otherwise be written; only the controller not being ready
        // holds it back.
        controller.readyValue = false;
        keeper.beginStream(kKey);
        QCoro::waitFor(keeper.save(20000ms, true));
        QCOMPARE(m_store->load(kKey), std::nullopt);
    }

    // What resuming does with the saved position and the student's answer to "continue?".
    // Positions passed while the question is open are never written.
    void resume_data()
    {
        QTest::addColumn<qint64>("saved");       // -1: nothing saved
        QTest::addColumn<bool>("sameVideo");     // the same video again: no question
        QTest::addColumn<QString>("answer");     // "continue", "restart", "close" (the page), "" (not asked)
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<qint64>("storedAfter"); // -1: no entry
        QTest::addColumn<qint64>("lastSaved");   // -1: none, -2: not checked
        // The position is sought twice: once before playing and once more after playback has moved
        // on past it.
        QTest::newRow("continue: seek, play, wait for 30.05 s, seek again")
            << qint64(30000) << false << "continue" << QStringList{"seek 30000", "play", "seek 30000"}
            << qint64(30000) << qint64(30000);
        QTest::newRow("restart removes the entry")
            << qint64(30000) << false << "restart" << QStringList{"seek 0", "play", "seek 0"} << qint64(-1)
            << qint64(-1);
        // The stored 30 s must survive, though a save at 60 s is tried while the question is open.
        QTest::newRow("closing while asking stops without seeking")
            << qint64(30000) << false << "close" << QStringList{} << qint64(30000) << qint64(-2);
        // The store keeps 97000 as given; it is the keeper that finds only 3 s left of the video,
        // drops the entry and asks nothing.
        QTest::newRow("saved near the end is cleared and starts at zero")
            << qint64(97000) << false << "" << QStringList{"seek 0", "play", "seek 0"} << qint64(-1) << qint64(-2);
        // No entry is written beforehand in this case, and resuming must not create one.
        QTest::newRow("same video resumes without asking")
            << qint64(20000) << true << "" << QStringList{"seek 20000", "play", "seek 20000"} << qint64(-1)
            << qint64(-2);
    }
    void resume()
    {
        QFETCH(qint64, saved);
        QFETCH(bool, sameVideo);
        QFETCH(QString, answer);
        QFETCH(QStringList, calls);
        QFETCH(qint64, storedAfter);
        QFETCH(qint64, lastSaved);
        const auto entry = [](qint64 ms) { return ms < 0 ? std::nullopt : std::optional<milliseconds>(ms); };
        KeeperRig rig(m_store);
        std::optional<milliseconds> from = milliseconds(saved);
        // For a new video the position comes from the store through beginStream; for the same
        // video it is handed to resume directly.
        if (!sameVideo) {
            m_store->save(kKey, milliseconds(saved));
            from = rig.keeper.beginStream(kKey);
            QCOMPARE(from, std::optional<milliseconds>(saved));
        }
        QSignalSpy asked(&rig.keeper, &ProgressKeeper::questionAsked);
        // Scheduled before resume, because waitFor below blocks until the question is answered.
        // The timer fires inside its event loop, when the question is already open.
        QTimer::singleShot(0, &rig.keeper, [&] {
            if (answer.isEmpty())
                return;
            QVERIFY(rig.keeper.asking());
            // Forced, and far from the stored 30 s, so only the open question can stop it. If it
            // got through, the final check of the store would find 60000.
            QCoro::waitFor(rig.keeper.save(60000ms, true));
            if (answer == "close")
                rig.keeper.close();
            else
                rig.keeper.answer(answer == "continue");
        });
        QCoro::waitFor(rig.keeper.resume(from, sameVideo));
        QCOMPARE(asked.count(), answer.isEmpty() ? 0 : 1);
        // 30000 ms is shown to the student as minutes and seconds.
        if (!answer.isEmpty())
            QCOMPARE(asked.first().first().toString(), QStringLiteral("0:30"));
        QCOMPARE(rig.controller.calls, calls);
        QCOMPARE(m_store->load(kKey), entry(storedAfter));
        // For the rows with -2 only the stored entry matters.
        if (lastSaved != -2)
            QCOMPARE(rig.keeper.lastSaved(), entry(lastSaved));
        // Must hold after closing as well, since a flag left set would go on blocking saves.
        QVERIFY(!rig.keeper.isResuming());
    }

    void playbackThatNeverAdvancesTimesOutAndPauses()
    {
        KeeperRig rig(m_store);
        auto &controller = rig.controller;
        auto &keeper = rig.keeper;
        controller.advanceOnPlay = false;
        keeper.setAdvanceLimit(50ms);
        // The error names the start, 30 s, and the limit, 50 ms, both written as hours, minutes
        // and seconds with six decimals.
        QCOMPARE(failureOf(keeper.startAt(30000ms)), QStringLiteral("Playback did not advance beyond 0:00:30.000000 within 0:00:00.050000."));
        // Retried, as the pause may reach the controller only after the error has been caught.
        QTRY_COMPARE(controller.calls, QStringList({"seek 30000", "play", "pause"}));
    }

    // A forced save waits until the chained seeks have finished and saves where they landed.
    void forcedSaveWaitsForTheSeekChain()
    {
        KeeperRig rig(m_store);
        auto &controller = rig.controller;
        auto &keeper = rig.keeper;
        auto &chain = rig.chain;
        // Keeps the first seek running while the second is requested.
        controller.seekDelay = 30ms;
        keeper.beginStream(kKey);
        auto first = chain.seek(&controller, 20000ms);
        auto second = chain.seek(&controller, 50000ms);
        // The controller's position is read only after the chain is idle; read at once, it would
        // not yet be the 50 s of the second seek.
        QCoro::waitFor(keeper.save(std::nullopt, true));
        QCOMPARE(m_store->load(kKey), std::optional(50000ms));
        // The second seek waited for the first, so the two never ran on the controller at the same
        // time.
        QCOMPARE(controller.maxSeeksInFlight, 1);
        QVERIFY(chain.isIdle());
    }
};

// Needs no window, but does need the application's event loop for waitFor, the timers and the
// delayed seeks.
QTEST_GUILESS_MAIN(TestProgressStore)
#include "tst_progress_store.moc"
