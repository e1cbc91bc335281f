/*
 * Watches the update plugin from both sides: what it tells the library and what it tells its
 * listeners. The library logs the calls it receives as lines of text, read back through calls(),
 * and can be told to fire a callback or to offer a version; a Listener notes each event and its
 * thread. initTestCase() resolves these control functions once, and init() clears the log and the
 * settings file, which outlive a single test. Callbacks reach listeners through the event loop, so
 * tests that expect them have to let it run.
 */
#include "platform/winsparkle_auto_update_plugin.h"
#include "platform/winsparkle_settings.h"

#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoroTask>

// The Windows auto-update adapter, against a stand-in WinSparkle library loaded at run time the
// way the real one is, whose callbacks come from threads of their own.
class TestWinSparkleAutoUpdatePlugin : public QObject
{
    Q_OBJECT

    struct Listener : AutoUpdateListener
    {
        // The two lists grow together: entry i of both describes the same event, so they must be
        // cleared together too.
        QList<AutoUpdateEvent> events;
        QList<bool> onUiThread;
        void onAutoUpdateEvent(const AutoUpdateEvent &event) override
        {
            events.append(event);
            onUiThread.append(QThread::currentThread() == QCoreApplication::instance()->thread());
        }
    };

    // Opened by the same path that the plugin is given. A library is loaded once per process, so
    // the test and the plugin share its log and its state.
    QLibrary m_fake{QStringLiteral(ZXR_FAKE_WINSPARKLE)};
    const char *(*m_calls)() = nullptr;
    void (*m_reset)() = nullptr;
    // Fires the named callback and returns its answer, which matters for "can-shutdown".
    int (*m_fire)(const char *) = nullptr;
    void (*m_offer)(const char *) = nullptr;
    QTemporaryDir m_dir;

    // The framework's settings in a file of the test's own (the registry's stand-in).
    std::shared_ptr<WinSparkleSettings> settings() const
    {
        return std::make_shared<WinSparkleSettings>(m_dir.filePath(QStringLiteral("winsparkle.ini")), QSettings::IniFormat);
    }

    // Skipping empty parts makes an empty log an empty list rather than a list holding one empty
    // string, so isEmpty() can mean "nothing was called".
    QStringList calls() const { return QString::fromUtf8(m_calls()).split('\n', Qt::SkipEmptyParts); }

    // The line break at the end belongs to the test: the library has to receive the key without
    // it.
    static QByteArray validKey() { return QByteArrayLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=\r\n"); }

    // Runs the event loop until the task is done, within a time limit. A task that throws does not
    // set the flag, so it ends as a failed check instead of an endless wait.
    static void waitFor(QCoro::Task<> task)
    {
        bool done = false;
        // The lambda object is gone after this statement while the coroutine may still be
        // suspended. It therefore captures nothing and gets all it needs as parameters, which live
        // in the coroutine's own frame.
        auto run = [](QCoro::Task<> t, bool *flag) -> QCoro::Task<> {
            co_await t;
            *flag = true;
        }(std::move(task), &done);
        QTRY_VERIFY(done);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_fake.load(), qPrintable(m_fake.errorString()));
        // The casts must match the library's C signatures exactly; neither the compiler nor
        // resolve() can check them.
        m_calls = reinterpret_cast<const char *(*)()>(m_fake.resolve("fake_winsparkle_calls"));
        m_reset = reinterpret_cast<void (*)()>(m_fake.resolve("fake_winsparkle_reset"));
        m_fire = reinterpret_cast<int (*)(const char *)>(m_fake.resolve("fake_winsparkle_fire"));
        m_offer = reinterpret_cast<void (*)(const char *)>(m_fake.resolve("fake_winsparkle_offer"));
        // resolve() gives null for a missing name, so a mismatch stops the run here and not in a
        // later call.
        QVERIFY(m_calls && m_reset && m_fire && m_offer);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        m_reset();
        // Settings left by one test would otherwise be read by the next.
        QFile::remove(m_dir.filePath(QStringLiteral("winsparkle.ini")));
    }

    void feedIntervalAndKeyReachTheFrameworkBeforeItStarts()
    {
        WinSparkleAutoUpdatePlugin plugin(QStringLiteral(ZXR_FAKE_WINSPARKLE), [] { return validKey(); }, settings());
        QVERIFY(plugin.available());
        Listener listener;
        plugin.addListener(&listener);
        plugin.setFeedUrl(QUrl("https://api.zxrstudy.example/ostrevan/api/desktop/updates/windows"));
        plugin.setScheduledCheckInterval(86400);
        // The first check hands over the key and starts the library; the second finds it running,
        // so "init" is logged once. The argument true asks for a check in the background, without
        // a window.
        waitFor(plugin.checkForUpdates(true));
        waitFor(plugin.checkForUpdates(false));
        QCOMPARE(calls(), QStringList({
            "set_appcast_url https://api.zxrstudy.example/ostrevan/api/desktop/updates/windows",
            "set_automatic_check_for_updates 1",
            "set_update_check_interval 86400",
            "set_eddsa_public_key 11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=",
            "init",
            "check_update_without_ui",
            "check_update_with_ui",
        }));
        // Each check announces itself with one event.
        QCOMPARE(listener.events.size(), 2);
        QCOMPARE(listener.events[0].kind, AutoUpdateEventKind::checkingForUpdate);
        // Settings are the framework's before it starts only.
        QVERIFY_THROWS_EXCEPTION(std::exception, plugin.setFeedUrl(QUrl("https://other.example/feed")));
    }

    void scheduleZeroTurnsTheFrameworksOwnChecksOff()
    {
        WinSparkleAutoUpdatePlugin plugin(QStringLiteral(ZXR_FAKE_WINSPARKLE), [] { return validKey(); }, settings());
        plugin.setScheduledCheckInterval(0);
        // Zero sends the off switch alone. 86400 in the test above sends the on switch and then
        // the interval.
        QCOMPARE(calls(), QStringList({"set_automatic_check_for_updates 0"}));
    }

    void callbacksFromOtherThreadsBecomeEventsOnTheUiThreadInOrder()
    {
        WinSparkleAutoUpdatePlugin plugin(QStringLiteral(ZXR_FAKE_WINSPARKLE), [] { return validKey(); }, settings());
        Listener listener;
        plugin.addListener(&listener);
        // A second registration would double the count below from 9 to 18.
        plugin.addListener(&listener); // once only
        waitFor(plugin.checkForUpdates(true));
        // Drops the event of the check itself, so that the indexes below start at the first
        // callback.
        listener.events.clear();
        listener.onUiThread.clear();

        for (const char *which : {"found", "error", "run-installer", "cancelled", "skipped", "postponed", "dismissed",
                                  "not-found", "shutdown"})
            m_fire(which);
        // This callback is a question, and the library needs the answer at once on its own thread,
        // so it cannot be queued. It makes no event: ten callbacks are fired and nine events
        // arrive.
        QCOMPARE(m_fire("can-shutdown"), 1);
        // Holds because nothing has run the event loop since the callbacks; the waiting check
        // below is the first to do so.
        QCOMPARE(listener.events.size(), 0); // delivered on the UI thread, not inside the callback
        QTRY_COMPARE(listener.events.size(), 9);
        const QList<AutoUpdateEventKind> expected = {
            AutoUpdateEventKind::updateAvailable, AutoUpdateEventKind::error, AutoUpdateEventKind::updateDownloaded,
            AutoUpdateEventKind::userCancelled, AutoUpdateEventKind::userSkipped, AutoUpdateEventKind::userPostponed,
            AutoUpdateEventKind::userDismissed, AutoUpdateEventKind::updateNotAvailable,
            AutoUpdateEventKind::beforeQuitForUpdate};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(listener.events[i].kind, expected[i]);
            QVERIFY(listener.onUiThread[i]);
        }
        QCOMPARE(listener.events[1].message, std::optional<QString>()); // WinSparkle gives no text

        plugin.removeListener(&listener);
        m_fire("found");
        // An event that must not come cannot be waited for, so the loop just runs for a fixed time
        // and the count has to stay at nine.
        QTest::qWait(50);
        QCOMPARE(listener.events.size(), 9);
    }

    // Every offered update is required: "Skip this version" in the framework's window must not
    // keep the next background check, or the next run's, from reporting it again.
    void aSkippedVersionIsOfferedAgain()
    {
        m_offer("2.0.0");
        {
            // The inner block ends this plugin before the settings file is read and before the
            // next plugin is built, as when the app quits in between.
            WinSparkleAutoUpdatePlugin plugin(QStringLiteral(ZXR_FAKE_WINSPARKLE), [] { return validKey(); }, settings());
            Listener listener;
            plugin.addListener(&listener);
            plugin.setScheduledCheckInterval(86400);
            waitFor(plugin.checkForUpdates(true));
            // Two events: the check's own announcement and the offered version.
            QTRY_COMPARE(listener.events.size(), 2);
            QCOMPARE(listener.events[1].kind, AutoUpdateEventKind::updateAvailable);
            m_fire("skipped");
            QTRY_COMPARE(listener.events.size(), 3);
            QCOMPARE(listener.events[2].kind, AutoUpdateEventKind::userSkipped);

            waitFor(plugin.checkForUpdates(true));
            // The count goes from 3 to 5: this check adds its announcement and the version again,
            // although it has just been skipped.
            QTRY_COMPARE(listener.events.size(), 5);
            QCOMPARE(listener.events[4].kind, AutoUpdateEventKind::updateAvailable);
        }
        // The framework's other settings are kept; the skip is not.
        const QSettings kept(m_dir.filePath(QStringLiteral("winsparkle.ini")), QSettings::IniFormat);
        // Forgetting the skip removes that one value and does not clear the file.
        QCOMPARE(kept.value("UpdateInterval").toString(), QStringLiteral("86400"));
        QVERIFY(!kept.contains("SkipThisVersion"));

        WinSparkleAutoUpdatePlugin nextRun(QStringLiteral(ZXR_FAKE_WINSPARKLE), [] { return validKey(); }, settings());
        Listener listener;
        nextRun.addListener(&listener);
        waitFor(nextRun.checkForUpdates(true));
        QTRY_COMPARE(listener.events.size(), 2);
        QCOMPARE(listener.events[1].kind, AutoUpdateEventKind::updateAvailable);
    }

    void aBuildWithoutAUsableKeyRefusesToStart_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("no resource") << QByteArray();
        // This key is not empty, so testing for emptiness alone would let it pass. Its exclamation
        // marks are not Base64 characters.
        QTest::newRow("the build's placeholder") << QByteArray("!NO-UPDATE-KEY-IN-THIS-BUILD!-UPDATES-FAIL!=\r\n");
    }

    void aBuildWithoutAUsableKeyRefusesToStart()
    {
        QFETCH(QByteArray, key);
        WinSparkleAutoUpdatePlugin plugin(QStringLiteral(ZXR_FAKE_WINSPARKLE), [key] { return key; }, settings());
        bool refused = false;
        // The coroutine runs at once up to its first suspension, and the flag is checked without
        // waiting, so the refusal has to come straight away.
        auto run = [](WinSparkleAutoUpdatePlugin *p, bool *flag) -> QCoro::Task<> {
            try {
                co_await p->checkForUpdates(true);
            } catch (const std::exception &) {
                *flag = true;
            }
        }(&plugin, &refused);
        QVERIFY(refused);
        // The refusal comes before the library is started, not after.
        QVERIFY(!calls().contains("init"));
    }

    void withoutTheFrameworkEverythingIsQuietlyDisabled_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no library") << "/nonexistent/WinSparkle" << "cannot load /nonexistent/WinSparkle: ";
        // A library that loads well but has none of the functions looked for. The reason then
        // lists the missing names, beginning with win_sparkle_init.
        QTest::newRow("a library without these functions") << "libm.so.6" << "libm.so.6 lacks win_sparkle_init, ";
    }

    void withoutTheFrameworkEverythingIsQuietlyDisabled()
    {
        QFETCH(QString, library);
        QFETCH(QString, reason);
        // The constructor logs this, so it is registered first. The reason is escaped because its
        // dots would match any character, and the end is left open for the system's own error
        // text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^WinSparkleAutoUpdatePlugin: updater disabled \\(fail-open\\): "
                                                              + QRegularExpression::escape(reason)));
        WinSparkleAutoUpdatePlugin plugin(library, [] { return validKey(); }, settings());
        QVERIFY(!plugin.available());
        Listener listener;
        plugin.addListener(&listener);
        // With the updater disabled, the setters and the check accept their calls, throw nothing
        // and pass nothing on, so callers need not ask available() first.
        plugin.setFeedUrl(QUrl("https://api.zxrstudy.example/feed"));
        plugin.setScheduledCheckInterval(86400);
        waitFor(plugin.checkForUpdates(false));
        QVERIFY(listener.events.isEmpty());
        QVERIFY(calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWinSparkleAutoUpdatePlugin)

#include "tst_winsparkle_auto_update_plugin.moc"
