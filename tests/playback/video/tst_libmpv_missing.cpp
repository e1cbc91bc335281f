// A machine without libmpv: the app starts (libmpv is opened only by the first player), and the
// player page ends on the unsupported-player message without retrying. libmpv is opened once per
// process, so the case runs in a child process of this test whose loader is pointed at a missing
// file; the child plays against the fake service and prints what the page would show.
#include "playback/player_fixture.h"

#include "backend/session_kicked_error.h"
#include "playback/player/player_logic.h"
#include "playback/player/player_stream_controller.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_library.h"
#include "playback/video/libmpv_video_controller.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <clocale>
#include <cstdio>

namespace {

constexpr char kChild[] = "--child-without-libmpv";

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    LibmpvLibrary::setFileName(QStringLiteral("/nonexistent/zxr/libmpv.so.2"));
    initializeLibmpvBackend(); // the start-up step: must not fail here

    FakeService service;
    PlayerFixture fixture(service);
    fixture.signIn();
    service.clearLog();
    PlayerLogic logic(fixture.get<PlayerRepository>());
    LibmpvVideoController::Options options;
    options.videoOutput = options.audioOutput = "null";
    auto *controller = new LibmpvVideoController(options);
    const bool extra = controller->supportsExtraVolume();
    PlayerStreamController screen(controller, nullptr, nullptr);
    screen.setUserId(QStringLiteral("101"));
    screen.setLogic(&logic);
    screen.selectVideo(QStringLiteral("KH01"), QStringLiteral("V1111"), QString());
    QTest::qWaitFor([&] { return logic.kind() == PlayerLogic::Failed; }, 30000);
    QTest::qWait(500); // a retry, if one were started, would fetch another token meanwhile
    const QJsonObject shown{{"kind", int(logic.kind())},
                            {"message", logic.message()},
                            {"canRetry", logic.canRetry()},
                            {"needsSignIn", logic.needsSignIn()},
                            {"supportsExtraVolume", extra},
                            {"tokens", int(service.requestsTo(QStringLiteral("/token-video-one")).size())}};
    std::printf("%s\n", QJsonDocument(shown).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

class TestLibmpvMissing : public QObject
{
    Q_OBJECT

private slots:
    void playerPageSaysUnsupported()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChild)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        const QJsonObject shown = QJsonDocument::fromJson(lines.last()).object();
        QCOMPARE(shown.value("kind").toInt(), int(PlayerLogic::Failed));
        QCOMPARE(shown.value("message").toString(), unsupportedPlayerMessage());
        QVERIFY(!shown.value("canRetry").toBool());
        QVERIFY(!shown.value("needsSignIn").toBool());
        QVERIFY(!shown.value("supportsExtraVolume").toBool());
        QCOMPARE(shown.value("tokens").toInt(), 1); // not retried
    }

    void defaultFileIsTheVersionedName()
    {
        QCOMPARE(LibmpvLibrary::defaultFileName(), QStringLiteral("libmpv.so.2"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kChild) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestLibmpvMissing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_libmpv_missing.moc"
