// The desktop's media controls of a player page, spoken to over the session bus as GNOME's and
// KDE's panels do: a client on its own connection reads the MPRIS properties, hears their
// changes and sends commands to a page playing the fake service's HLS stream.
#include "playback/player_fixture.h"

#include "core/notice_center.h"
#include "platform/recording_url_launcher.h"
#include "playback/media_controls/mpris_media_session.h"
#include "playback/media_controls/player_media_controls.h"
#include "playback/player/extra_volume_warning_store.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/progress_store.h"
#include "playback/ui/player_controls_controller.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTest>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

const QString kCourseName = QStringLiteral("Lập trình C++ cơ bản");
// MPRIS fixes this object path and the two interface names below for its players, so a client
// needs just the service name to tell one player from another.
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A desktop's side of the bus: its own connection, so every message really crosses the bus.
class BusClient : public QObject
{
    Q_OBJECT

public:
    // A connection name of its own makes Qt open a second connection to the session bus, where
    // sessionBus() would hand back the one shared by the process. The destructor closes it by the
    // same name.
    BusClient() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("mpris-test-client"))) {}
    ~BusClient() override { QDBusConnection::disconnectFromBus(QStringLiteral("mpris-test-client")); }

    // Has to run before the action whose signals a test checks, because the bus does not replay
    // signals sent earlier. What arrives is added to changes and seeks, which this call leaves as
    // they are.
    void watch(const QString &service)
    {
        // Qt finds the slot by this text at run time, so its parameter types must stay in step
        // with the slot below and with the signal's D-Bus signature, sa{sv}as.
        bus.connect(service, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        bus.connect(service, kPath, kPlayer, QStringLiteral("Seeked"), this, SLOT(onSeeked(qlonglong)));
        // The match rules are in place once the bus has answered a later call.
        bus.interface()->isServiceRegistered(service);
    }

    // The service answers on this thread's event loop, so the client waits with it running.
    QDBusMessage call(const QString &service, const QString &interface, const QString &method, const QVariantList &args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, kPath, interface, method);
        message.setArguments(args);
        QDBusPendingCall pending = bus.asyncCall(message);
        // Bounds the wait at ten seconds. Signals are delivered in the same event passes, so
        // changes and seeks may grow while a call is waiting.
        QDeadlineTimer deadline(10000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // If the deadline passes first, this is a message of type InvalidMessage, so a test that
        // expects a ReplyMessage fails instead of hanging.
        return pending.reply();
    }

    // An error or a timeout gives an invalid QVariant, which the tests' conversions then turn into
    // an empty string, zero or false.
    QVariant property(const QString &service, const QString &interface, const QString &name)
    {
        const QDBusMessage reply = call(service, kProperties, QStringLiteral("Get"), {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Get returns its value wrapped in a D-Bus variant, so the wrapper is taken off before
        // plain() sees the value.
        return plain(reply.arguments().first().value<QDBusVariant>().variant());
    }

    // Writes to the player interface alone. The reply is dropped: the tests judge a write by the
    // state it leads to.
    void setProperty(const QString &service, const QString &name, const QVariant &value)
    {
        // Set takes the signature ssv. Without the QDBusVariant wrapper a double would be sent as
        // d, and the call would no longer match.
        call(service, kProperties, QStringLiteral("Set"), {kPlayer, name, QVariant::fromValue(QDBusVariant(value))});
    }

    // Metadata arrives as a D-Bus map; its values as plain ones.
    static QVariant plain(const QVariant &value)
    {
        // Qt turns basic D-Bus types into ordinary values itself and leaves a map such as Metadata
        // as a QDBusArgument, which still has to be read out.
        if (value.userType() != qMetaTypeId<QDBusArgument>())
            return value;
        QVariantMap map = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        for (auto it = map.begin(); it != map.end(); ++it) {
            // The track id travels as a D-Bus object path; as a string it can be compared like the
            // other metadata values.
            if (it->userType() == qMetaTypeId<QDBusObjectPath>())
                *it = it->value<QDBusObjectPath>().path();
        }
        return map;
    }

    // The values announced for `name`, oldest first.
    QVariantList announced(const QString &name) const
    {
        QVariantList values;
        // Signals that did not mention the property add nothing, so the result is empty until its
        // first announcement. Wait for one before calling last().
        for (const QVariantMap &changed : changes) {
            if (changed.contains(name))
                values.append(changed.value(name));
        }
        return values;
    }

    QDBusConnection bus;
    // One map for each PropertiesChanged signal of the player interface, in order of arrival. The
    // client outlives the single tests, so init() empties this list and seeks.
    QList<QVariantMap> changes;
    // Positions from the Seeked signal, in microseconds as MPRIS counts them; the controller
    // counts in milliseconds.
    QList<qlonglong> seeks;

public slots:
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        // All interfaces of an object share this signal, so changes to the root interface are
        // dropped here.
        if (interface != kPlayer)
            return;
        QVariantMap values;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            values.insert(it.key(), plain(it.value()));
        changes.append(values);
    }
    void onSeeked(qlonglong position) { seeks.append(position); }
};

// One open player page as the route builds it, without its QML: the logic, the driver, the
// controls' state and the media controls with this platform's session.
struct Page {
    // Builds from the inside out: the driver gets its logic, the controls get the driver's
    // controller, and the media controls come last because they take both. No video is loaded yet;
    // a test does that through logic.loadVideo().
    Page(PlayerFixture &fixture, std::shared_ptr<ProgressStore> store)
        : logic(fixture.get<PlayerRepository>()), launcher(std::make_shared<RecordingUrlLauncher>())
    {
        driver = new PlayerStreamController(quietBuildController(), store, launcher);
        driver->setUserId("101");
        driver->setLogic(&logic);
        controls = new PlayerControlsController(fixture.get<ExtraVolumeWarningStore>(), 3.0);
        // The controls and the driver work on the same controller, which is why a volume set over
        // the bus can be checked in both places.
        controls->setController(driver->controller());
        media = new PlayerMediaControls;
        media->setDriver(driver);
        media->setControls(controls);
        media->setCourseName(kCourseName);
    }
    // A test may already have closed the page. The second close() then finds null pointers and
    // does nothing.
    ~Page() { close(); }
    // As the page goes: the driver closes first, then the page's other objects.
    void close()
    {
        if (driver)
            driver->close();
        // The reverse of the order of construction: the media controls were given the other two
        // objects, so they go before them.
        delete media;
        delete controls;
        delete driver;
    }
    // Empty once the page is closed, or if the session is not an MPRIS one. A test that needs the
    // name after close() must copy it first.
    QString service() const
    {
        auto *session = media ? qobject_cast<MprisMediaSession *>(media->session()) : nullptr;
        return session ? session->serviceName() : QString();
    }
    AdaptiveVideoController *controller() const { return driver ? driver->controller() : nullptr; }

    // The driver is given a raw pointer to this member. close() runs in the destructor's body and
    // deletes the driver before the members are destroyed.
    PlayerLogic logic;
    std::shared_ptr<RecordingUrlLauncher> launcher;
    // A QPointer becomes null when its object is deleted, which is what lets close() run twice.
    QPointer<PlayerStreamController> driver;
    QPointer<PlayerControlsController> controls;
    QPointer<PlayerMediaControls> media;
};

} // namespace

class TestPlayerMediaControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startLibmpvAsTheAppDoes();
        QVERIFY(service.isRunning());
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (scripts/lib/run-suite gives one)");
    }

    // Runs before each test and builds a newly signed-in fixture from the current policy. The
    // store is built on that fixture's preferences, so it has to come second.
    void init()
    {
        startSignedIn(service, fixture, policy);
        store = std::make_shared<ProgressStore>(fixture->preferences);
        // The notice center is shared by the whole process, and a notice left by an earlier test
        // would break the check that none is active.
        NoticeCenter::instance().dismiss();
        client.changes.clear();
        client.seeks.clear();
    }
    void cleanup()
    {
        // A test may have lowered the allowance, and the next init() reads this member, so the
        // default is put back here.
        policy = PlaybackPolicy{200, 0ms};
        // The store was made from the fixture's preferences and is let go before the fixture.
        store.reset();
        fixture.reset();
    }

    void whoThePlayerIs_data()
    {
        QTest::addColumn<QString>("name");
        // A QVariant column lets text and boolean properties share one test body.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("identity") << "Identity" << QVariant(QStringLiteral("ZXR Study"));
        QTest::newRow("desktop entry") << "DesktopEntry" << QVariant(QStringLiteral("vn.ostrevan.zxrstudy"));
        QTest::newRow("can raise") << "CanRaise" << QVariant(true);
        QTest::newRow("cannot quit") << "CanQuit" << QVariant(false);
        QTest::newRow("no track list") << "HasTrackList" << QVariant(false);
    }
    void whoThePlayerIs()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        // No video is loaded here: the player has to be on the bus and describe itself as soon as
        // the page exists.
        Page page(*fixture, store);
        QVERIFY(!page.service().isEmpty());
        QCOMPARE(client.property(page.service(), kRoot, name), value);
    }

    // A second copy finds the name taken and adds its process id, as players do.
    void anotherCopyHoldsTheName()
    {
        const QString base = QString::fromLatin1(MprisMediaSession::kServiceBase);
        // False when another process already owns the name. That serves the test equally well,
        // since all it needs is for the name to be taken.
        const bool heldHere = client.bus.registerService(base);
        QVERIFY(heldHere || client.bus.interface()->isServiceRegistered(base));
        {
            // The block ends the session before the base name is released. With process id 4242
            // the expected name is the base followed by ".instance4242".
            MprisMediaSession session;
            QCOMPARE(session.serviceName(), base + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid()));
            QCOMPARE(client.property(session.serviceName(), kRoot, QStringLiteral("Identity")).toString(), QStringLiteral("ZXR Study"));
        }
        if (heldHere)
            client.bus.unregisterService(base);
    }

    // The open video as the panel shows it, and its status as it changes.
    void showsTheOpenVideo()
    {
        Page page(*fixture, store);
        // Watching starts before the load, so the announcements made while the video opens are
        // caught as well.
        client.watch(page.service());
        QCOMPARE(client.property(page.service(), kPlayer, "PlaybackStatus").toString(), QStringLiteral("Stopped"));
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying(), 30000);
        // The controller's state can change before the signal has crossed the bus, so the
        // announcement gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(client.announced("PlaybackStatus").contains(QStringLiteral("Playing")), 5000);

        const QVariantMap metadata = client.property(page.service(), kPlayer, "Metadata").toMap();
        // Without this check an empty title on both sides would pass the comparison below.
        QVERIFY(!page.driver->pageTitle().isEmpty());
        QCOMPARE(metadata.value("xesam:title").toString(), page.driver->pageTitle());
        QCOMPARE(metadata.value("xesam:album").toString(), kCourseName);
        QCOMPARE(metadata.value("mpris:trackid").toString(), MprisMediaSession::trackPathFor("V1111").path());
        // The controller gives milliseconds and MPRIS wants microseconds: a video of 60000 ms is
        // announced as 60000000.
        QCOMPARE(metadata.value("mpris:length").toLongLong(), qlonglong(page.controller()->duration().count()) * 1000);
        QVERIFY(metadata.value("mpris:length").toLongLong() > 0);
        QCOMPARE(client.property(page.service(), kPlayer, "CanSeek").toBool(), true);
        QCOMPARE(client.property(page.service(), kPlayer, "CanPause").toBool(), true);
        QCOMPARE(client.property(page.service(), kPlayer, "Rate").toDouble(), 1.0);
        // Read when asked: it moves on while playing.
        QTRY_VERIFY_WITH_TIMEOUT(client.property(page.service(), kPlayer, "Position").toLongLong() > 0, 5000);
        QVERIFY(client.property(page.service(), kPlayer, "Position").toLongLong() <= metadata.value("mpris:length").toLongLong());
        // The panel learnt the video from the announcement too, not only by asking.
        QVERIFY(!client.announced("Metadata").isEmpty());
        QCOMPARE(client.announced("Metadata").last().toMap().value("xesam:title").toString(), page.driver->pageTitle());
    }

    void commandsReachThePlayer_data()
    {
        QTest::addColumn<QStringList>("methods");
        // The state after the row's last command; the state after each single command is worked
        // out in the test.
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("status");
        QTest::newRow("pause") << QStringList{"Pause"} << false << "Paused";
        QTest::newRow("play-pause pauses") << QStringList{"PlayPause"} << false << "Paused";
        QTest::newRow("play-pause twice plays") << QStringList{"PlayPause", "PlayPause"} << true << "Playing";
        QTest::newRow("pause then play") << QStringList{"Pause", "Play"} << true << "Playing";
        QTest::newRow("stop keeps the place, paused") << QStringList{"Stop"} << false << "Paused";
        QTest::newRow("play while playing") << QStringList{"Play"} << true << "Playing";
    }
    void commandsReachThePlayer()
    {
        QFETCH(QStringList, methods);
        QFETCH(bool, playing);
        QFETCH(QString, status);
        Page page(*fixture, store);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        // Playing and moved on, so the last check shows that no command put the place back to 0
        // (GStreamer reports playing before its first position).
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying()
                                     && page.controller()->position() > 0ms,
                                 30000);
        for (const QString &method : methods) {
            // The state before the command decides what PlayPause should do. For two in a row,
            // playing gives an expected false, then paused gives an expected true.
            const bool before = page.controller()->isPlaying();
            QCOMPARE(client.call(page.service(), kPlayer, method).type(), QDBusMessage::ReplyMessage);
            // Play must end in playing and PlayPause in the opposite of before; Pause and Stop
            // must both end in not playing.
            const bool expected = method == "PlayPause" ? !before : method == "Play";
            // A reply shows that the command was accepted, not that the player has changed.
            // Waiting here also gives the next command a settled state to start from.
            QTRY_COMPARE_WITH_TIMEOUT(page.controller()->isPlaying(), expected, 5000);
        }
        QCOMPARE(page.controller()->isPlaying(), playing);
        QTRY_COMPARE_WITH_TIMEOUT(client.property(page.service(), kPlayer, "PlaybackStatus").toString(), status, 5000);
        QVERIFY(page.controller()->position() > 0ms);
    }

    void speedAndVolume_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("volume");
        QTest::newRow("rate 2") << "Rate" << 2.0 << 2.0 << 100.0;
        // 1.25 is not among the speeds the player offers, so the speed stays at 1.0.
        QTest::newRow("rate between menu speeds") << "Rate" << 1.25 << 1.0 << 100.0;
        QTest::newRow("rate 0 is not a pause") << "Rate" << 0.0 << 1.0 << 100.0;
        // MPRIS counts volume from 0.0 to 1.0 and the controller from 0 to 100, so 0.5 becomes 50.
        // Values outside the range end at its nearest limit: 1.5 gives 100 and -0.2 gives 0.
        QTest::newRow("volume half") << "Volume" << 0.5 << 1.0 << 50.0;
        QTest::newRow("volume above full") << "Volume" << 1.5 << 1.0 << 100.0;
        QTest::newRow("volume below zero") << "Volume" << -0.2 << 1.0 << 0.0;
    }
    void speedAndVolume()
    {
        QFETCH(QString, name);
        QFETCH(double, asked);
        QFETCH(double, speed);
        QFETCH(double, volume);
        Page page(*fixture, store);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying(), 30000);
        // A volume below full first, so that "above full" shows it was capped, not ignored.
        if (name == "Volume" && asked > 1.0)
            client.setProperty(page.service(), "Volume", 0.3);
        // Lets an earlier volume change finish, so the write under test starts from a settled
        // state.
        QTRY_VERIFY_WITH_TIMEOUT(!page.controls->volumeBusy(), 5000);
        client.setProperty(page.service(), name, asked);
        QTRY_COMPARE_WITH_TIMEOUT(page.controller()->speed(), speed, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(page.controller()->volume(), volume, 5000);
        // The page's own controls show what the desktop set.
        QTRY_COMPARE_WITH_TIMEOUT(page.controls->volume(), volume, 5000);
        QCOMPARE(page.controls->speed(), speed);
        // The value goes back in the desktop's scale: 50 is read as 0.5, and a request for 1.5
        // reads as 1.0.
        QTRY_COMPARE_WITH_TIMEOUT(client.property(page.service(), kPlayer, "Volume").toDouble(), volume / 100.0, 5000);
        QCOMPARE(client.property(page.service(), kPlayer, "Rate").toDouble(), speed);
    }

    // Seeks from the desktop are counted by the course's policy like the page's own, and the
    // desktop hears where playback landed.
    void seeksGoThroughThePolicy_data()
    {
        QTest::addColumn<QString>("method");
        // Milliseconds, for readable rows; the test multiplies by 1000 for the bus. Seek takes it
        // as an offset from the current place, SetPosition as a place in the video.
        QTest::addColumn<qlonglong>("argumentMs");
        QTest::addColumn<bool>("sameTrack");
        QTest::addColumn<int>("seekCount");
        QTest::addColumn<qlonglong>("atLeastMs");
        QTest::newRow("seek forward") << "Seek" << 10000LL << true << 1 << 10000LL;
        // Sixty seconds back from near the start lands at 0 and still counts as a seek.
        QTest::newRow("seek back past the start") << "Seek" << -60000LL << true << 1 << 0LL;
        QTest::newRow("set position") << "SetPosition" << 20000LL << true << 1 << 20000LL;
        // SetPosition names the track it is meant for. A path that is not the open video's leaves
        // the place and the count alone.
        QTest::newRow("set position of another video") << "SetPosition" << 20000LL << false << 0 << 0LL;
        // A place outside the video is ignored, not moved to the nearest end, so nothing is
        // counted. The next row shows the same below 0.
        QTest::newRow("set position past the end") << "SetPosition" << 3600000LL << true << 0 << 0LL;
        QTest::newRow("set position before the start") << "SetPosition" << -1000LL << true << 0 << 0LL;
    }
    void seeksGoThroughThePolicy()
    {
        QFETCH(QString, method);
        QFETCH(qlonglong, argumentMs);
        QFETCH(bool, sameTrack);
        QFETCH(int, seekCount);
        QFETCH(qlonglong, atLeastMs);
        Page page(*fixture, store);
        client.watch(page.service());
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying(), 30000);
        // Drops anything heard while the video opened, so the last entry below belongs to this
        // command.
        client.seeks.clear();
        QVariantList args;
        // SetPosition takes the track path before the position; Seek takes the offset alone.
        if (method == "SetPosition")
            args << QVariant::fromValue(MprisMediaSession::trackPathFor(sameTrack ? "V1111" : "V1112"));
        // The 64-bit type matters because the bus checks signatures: this goes out as x, where a
        // plain int would go out as i. 10000 ms becomes 10000000.
        args << qlonglong(argumentMs * 1000);
        QCOMPARE(client.call(page.service(), kPlayer, method, args).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(page.logic.seekCount(), seekCount);
        // Nothing was sought in these rows, so there is no landing to wait for.
        if (seekCount == 0)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!client.seeks.isEmpty(), 15000);
        QVERIFY(client.seeks.last() >= atLeastMs * 1000);
        // Eight seconds of room cover the time played before a relative seek and a landing off the
        // exact target. For the 10000 ms row the place must be at least 10000000 and below
        // 18000000 microseconds.
        QVERIFY(client.seeks.last() < (atLeastMs + 8000) * 1000);
        QVERIFY(page.controller()->position() >= milliseconds(atLeastMs));
    }

    // The allowance used up: the panel stops offering seeks, and a seek sent anyway gets the
    // same refusal the page gives.
    void lockedSeeksShowTheRefusal()
    {
        policy = PlaybackPolicy{1, 0ms};
        // init() has already signed in with the larger allowance, so the fixture, and the store
        // that depends on it, are built again with an allowance of one seek.
        startSignedIn(service, fixture, policy);
        store = std::make_shared<ProgressStore>(fixture->preferences);
        Page page(*fixture, store);
        client.watch(page.service());
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying(), 30000);
        QCOMPARE(client.property(page.service(), kPlayer, "CanSeek").toBool(), true);
        // Ten seconds forward, which uses up the whole allowance.
        client.call(page.service(), kPlayer, "Seek", {qlonglong(10000000)});
        QCOMPARE(page.logic.seekCount(), 1);
        QVERIFY(!page.logic.canSeek());
        QTRY_VERIFY_WITH_TIMEOUT(client.announced("CanSeek").contains(false), 5000);
        QCOMPARE(client.property(page.service(), kPlayer, "CanSeek").toBool(), false);
        // The permitted seek raised no notice, so the text checked below comes from the refused
        // one.
        QVERIFY(!NoticeCenter::instance().active());
        client.call(page.service(), kPlayer, "Seek", {qlonglong(10000000)});
        QCOMPARE(NoticeCenter::instance().text(),
                 QStringLiteral("Đã đạt giới hạn tua video (1). Xem tuần tự hoặc mở lại bài."));
        // The refused seek is not added to the count.
        QCOMPARE(page.logic.seekCount(), 1);
    }

    // Closing the page: the panel is told playback stopped, then the player leaves the bus.
    void closingStopsAndLeaves()
    {
        Page page(*fixture, store);
        // Kept in a variable because service() is empty after close().
        const QString name = page.service();
        client.watch(name);
        page.logic.loadVideo("101", "KH01", "V1111", "");
        QTRY_VERIFY_WITH_TIMEOUT(page.driver->isOpened() && page.controller()->isPlaying(), 30000);
        // Makes sure an announcement exists before last() is used, and that Stopped is a real
        // change from Playing.
        QTRY_VERIFY_WITH_TIMEOUT(client.announced("PlaybackStatus").contains(QStringLiteral("Playing")), 5000);
        page.close();
        QTRY_COMPARE_WITH_TIMEOUT(client.announced("PlaybackStatus").last().toString(), QStringLiteral("Stopped"), 5000);
        // An empty map tells the panel that no video is open any more.
        QVERIFY(client.announced("Metadata").last().toMap().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!client.bus.interface()->isServiceRegistered(name), 5000);
    }

    void trackPaths_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("letters and digits") << "V1111" << "/vn/ostrevan/zxrstudy/video/V1111";
        // D-Bus paths allow just ASCII letters, digits and underscores between the slashes, so
        // another byte becomes an underscore and its two hex digits. The underscore is the escape
        // sign and is itself written as _5f.
        QTest::newRow("underscore escaped") << "a_b" << "/vn/ostrevan/zxrstudy/video/a_5fb";
        // If underscores were left alone, this id and a_b would share one path, and a SetPosition
        // for one video could be taken for the other.
        QTest::newRow("escape itself differs") << "a_5fb" << "/vn/ostrevan/zxrstudy/video/a_5f5fb";
        // Escaping works on UTF-8 bytes, not characters: the accented letter is the three bytes e1
        // ba a1 and gives three escapes.
        QTest::newRow("punctuation and accents") << "v-1/ạ" << "/vn/ostrevan/zxrstudy/video/v_2d1_2f_e1_ba_a1";
        // An empty id gives the path MPRIS reserves for having no track.
        QTest::newRow("none") << "" << "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    }
    void trackPaths()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        QCOMPARE(MprisMediaSession::trackPathFor(id).path(), path);
    }

private:
    // Declared first and so destroyed last: the fixture signed in to this service goes before it.
    FakeService service;
    std::optional<PlayerFixture> fixture;
    std::shared_ptr<ProgressStore> store;
    // The first number is the seek allowance, set high enough that the other tests do not reach
    // it.
    PlaybackPolicy policy{200, 0ms};
    BusClient client;
};

QTEST_GUILESS_MAIN(TestPlayerMediaControls)
#include "tst_player_media_controls.moc"
