#include "core/service_registry.h"
#include "core/window_mode.h"
#include "embedding/embedded_engine.h"
#include "platform/auto_update_plugin.h"
#include "support/test_env.h"
#include "updates/desktop_updater_service.h"
#include "updates/mobile_updater_service.h"
#include "zxr_embedding.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QtTest>

#include <cstring>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

ZxrEngineProjectSettings projectSettings(const char *entryPoint = nullptr, int argc = 0, const char *const *argv = nullptr)
{
    ZxrEngineProjectSettings result{};
    result.struct_size = sizeof result;
    result.assets_path = "data/qt_assets";
    result.icu_data_path = "data/icudtl.dat";
    result.app_library_path = "data/app.so";
    result.entry_point = entryPoint;
    result.entry_point_argc = argc;
    result.entry_point_argv = argv;
    return result;
}

// A child process of this test, run as a host with a message loop of its own: it starts the
// application, then asks it to end the way `how` says, with no Qt loop running. Exit code 0 when
// the host's close callback was called exactly once, 1 when not, 2 when the start failed.
int hostCloseChild(const QByteArray &how)
{
    TestHome home;
    const ZxrEngineProjectSettings given = projectSettings();
    ZxrViewController *controller = zxr_view_controller_create(800, 600, zxr_engine_create(&given));
    if (!controller)
        return 2;
    int requests = 0;
    zxr_engine_set_close_request_callback(zxr_view_controller_get_engine(controller),
                                          [](void *count) { ++*static_cast<int *>(count); }, &requests);
    auto &services = ServiceRegistry::instance();
    if (how == "exit")
        services.get<DesktopUpdaterService>()->exitApp();
    else if (how == "quit-for-update")
        services.get<DesktopUpdaterService>()->handleEvent(AutoUpdateEvent{AutoUpdateEventKind::beforeQuitForUpdate, std::nullopt});
    else if (how == "mobile-exit")
        services.get<MobileUpdaterService>()->exitForUpdate();
    zxr_view_controller_destroy(controller);
    return requests == 1 ? 0 : 1;
}

// A child process of this test on a windowing system with native windows (X11): the view
// becomes a child window of a host's native window, as Qt knows it. Exit code 0 when it did.
int hostWindowChild()
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    TestHome home;
    const ZxrEngineProjectSettings given = projectSettings();
    ZxrViewController *controller = zxr_view_controller_create(800, 600, zxr_engine_create(&given));
    if (!controller)
        return 2;
    int failures = 0;
    {
        QWindow host;
        host.resize(800, 600);
        host.create();
        QWindow *view = zxr_view_controller_get_view(controller)->window;
        if (!zxr_view_controller_set_host_window(controller, uintptr_t(host.winId())))
            ++failures;
        else if (!view->parent() || view->parent()->winId() != host.winId() || view->position() != QPoint(0, 0)
                 || zxr_view_get_native_window(zxr_view_controller_get_view(controller)) != uintptr_t(view->winId()))
            ++failures;
        zxr_view_controller_destroy(controller);
    }
    return failures ? 1 : 0;
}

// Runs this test program again with `arguments` (one of the child modes above); its exit status,
// or -1 when it did not exit normally.
int exitOfChild(QList<QByteArray> arguments)
{
    char program[] = "/proc/self/exe";
    std::vector<char *> argv{program};
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The embedding interface as a host drives it: only the C functions, with a look inside the
// engine where the C interface has nothing to tell (what the application received). The
// application runs once per process, so the whole start is one test.
class TestEmbedding : public QObject
{
    Q_OBJECT

    struct Frames
    {
        int count = 0;
        std::thread::id thread;
    };

    static ZxrEngineProjectSettings settings(const char *entryPoint = nullptr, int argc = 0, const char *const *argv = nullptr)
    {
        return projectSettings(entryPoint, argc, argv);
    }

private slots:
    // A host that runs its own message loop (the Windows host) leaves no Qt loop for the app to
    // quit: every way the application ends itself asks the host to close instead. One child
    // process per row, since an application runs once per process.
    // The host hands its window to the engine, which makes the view a child window of it.
    void viewBecomesAChildOfTheHostsWindow()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display for native windows (scripts/lib/run-suite gives one)");
        QCOMPARE(exitOfChild({"--host-window-child"}), 0);
    }

    void endingTheAppAsksTheHostToClose_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("the update gate's exit button") << QByteArray("exit");
        QTest::newRow("before quit for update") << QByteArray("quit-for-update");
        QTest::newRow("the mobile gate's cancel button") << QByteArray("mobile-exit");
    }

    void endingTheAppAsksTheHostToClose()
    {
        QFETCH(QByteArray, how);
        QCOMPARE(exitOfChild({"--host-close-child", how}), 0);
    }

    void unusableSettingsGiveNoEngine_data()
    {
        QTest::addColumn<QByteArray>("entryPoint");
        QTest::addColumn<int>("structSize");
        QTest::newRow("an entry point the application does not have") << QByteArray("other") << 0;
        QTest::newRow("settings of an older, smaller layout") << QByteArray() << int(offsetof(ZxrEngineProjectSettings, entry_point));
    }

    void unusableSettingsGiveNoEngine()
    {
        QFETCH(QByteArray, entryPoint);
        QFETCH(int, structSize);
        ZxrEngineProjectSettings given = settings(entryPoint.isNull() ? nullptr : entryPoint.constData());
        if (structSize)
            given.struct_size = size_t(structSize);
        QCOMPARE(zxr_engine_create(&given), nullptr);
        QCOMPARE(QCoreApplication::instance(), nullptr);
        // A host passes the failed engine straight on; that fails too, without a crash.
        QCOMPARE(zxr_view_controller_create(800, 600, nullptr), nullptr);
        QCOMPARE(zxr_engine_create(nullptr), nullptr);
    }

    void engineWithoutViewIsDestroyedAlone()
    {
        const ZxrEngineProjectSettings given = settings("main");
        ZxrEngine *engine = zxr_engine_create(&given);
        QVERIFY(engine);
        QVERIFY(QCoreApplication::instance());
        QVERIFY(zxr_engine_destroy(engine));
        QCOMPARE(QCoreApplication::instance(), nullptr);
    }

    void viewRunsTheApplicationAndReportsItsFirstFrameOnce()
    {
        TestHome home;
        const char *argv[] = {"--first", "Tiếng Việt 😀", "", "last"};
        const ZxrEngineProjectSettings given = settings(nullptr, 4, argv);
        ZxrEngine *engine = zxr_engine_create(&given);
        QVERIFY(engine);
        QCOMPARE(zxr_engine_create(&given), nullptr); // one application per process

        ZxrViewController *controller = zxr_view_controller_create(800, 600, engine);
        QVERIFY(controller);
        QCOMPARE(zxr_view_controller_get_engine(controller), engine);
        QCOMPARE(zxr_view_controller_create(800, 600, engine), nullptr); // one view per engine
        QVERIFY(!zxr_engine_destroy(engine));                            // the controller owns it
        ZxrView *view = zxr_view_controller_get_view(controller);
        QVERIFY(view);
        QVERIFY(zxr_view_get_native_window(view) != 0);

        // The application got the host's arguments, and not Qt's option parser.
        QCOMPARE(ZxrEngine::current()->entryPointArguments(),
                 QStringList({"--first", QString::fromUtf8("Tiếng Việt 😀"), "", "last"}));
        QCOMPARE(QCoreApplication::arguments(), QStringList({"zxrstudy"}));

        const char *plugins[] = {"DesktopAutoUpdatePlugin", "SecureStoragePlugin", "VideoNativeLibsPlugin",
                                 "VideoOutputPlugin", "UrlLauncherPlugin"};
        void (*entries[])(ZxrPluginRegistrar *) = {
            zxr_desktop_auto_update_plugin_register, zxr_secure_storage_plugin_register,
            zxr_video_native_libs_plugin_register, zxr_video_output_plugin_register, zxr_url_launcher_plugin_register};
        for (int i = 0; i < 5; ++i) {
            ZxrPluginRegistrar *registrar = zxr_engine_get_plugin_registrar(engine, plugins[i]);
            QVERIFY(registrar);
            QCOMPARE(zxr_plugin_registrar_get_view(registrar), view);
            entries[i](registrar);
        }
        QCOMPARE(ZxrEngine::current()->registeredPlugins(),
                 QStringList({"DesktopAutoUpdatePlugin", "SecureStoragePlugin", "VideoNativeLibsPlugin",
                              "VideoOutputPlugin", "UrlLauncherPlugin"}));

        // Hidden and frameless until the host shows its own window.
        QQuickWindow *window = view->window;
        QCOMPARE(window->objectName(), QStringLiteral("app_shell"));
        QVERIFY(!window->isVisible());
        QVERIFY(window->flags().testFlag(Qt::FramelessWindowHint));

        Frames frames;
        zxr_engine_set_next_frame_callback(engine, [](void *data) {
            auto *seen = static_cast<Frames *>(data);
            ++seen->count;
            seen->thread = std::this_thread::get_id();
        }, &frames);
        zxr_engine_process_messages(engine, 100);
        QCOMPARE(frames.count, 0); // nothing drawn before the redraw the host asks for
        zxr_view_controller_force_redraw(controller);
        QDeadlineTimer deadline(20000);
        while (frames.count == 0 && !deadline.hasExpired())
            zxr_engine_process_messages(engine, 50);
        QCOMPARE(frames.count, 1);
        QCOMPARE(frames.thread, std::this_thread::get_id());
        QVERIFY(window->isVisible());

        // Later frames do not call it again; a new callback gets the next frame.
        window->update();
        zxr_engine_process_messages(engine, 300);
        QCOMPARE(frames.count, 1);
        zxr_engine_set_next_frame_callback(engine, [](void *data) { ++static_cast<Frames *>(data)->count; }, &frames);
        zxr_view_controller_force_redraw(controller);
        deadline.setRemainingTime(20000);
        while (frames.count == 1 && !deadline.hasExpired())
            zxr_engine_process_messages(engine, 50);
        QCOMPARE(frames.count, 2);

        // The pages' smallest layout, which the host keeps its window's client area above.
        int minimumWidth = 0;
        int minimumHeight = 0;
        zxr_view_get_minimum_size(view, &minimumWidth, &minimumHeight);
        QCOMPARE(QSize(minimumWidth, minimumHeight), QSize(480, 360));

        // Full screen asked for by a page goes to the host's window; the view stays as it is.
        QList<bool> fullScreen;
        zxr_engine_set_full_screen_callback(engine, [](bool on, void *data) { static_cast<QList<bool> *>(data)->append(on); },
                                            &fullScreen);
        const QWindow::Visibility before = window->visibility();
        WindowMode::instance().setFullScreen(window, true);
        QCOMPARE(window->visibility(), before);
        WindowMode::instance().setFullScreen(window, false);
        QCOMPARE(fullScreen, QList<bool>({true, false}));
        zxr_engine_set_full_screen_callback(engine, nullptr, nullptr);

        QVERIFY(!zxr_view_controller_set_host_window(controller, 0));

        intptr_t result = 42;
        QVERIFY(!zxr_view_controller_handle_top_level_message(controller, nullptr, 0x001D /* font change */, 0, 0, &result));
        QCOMPARE(result, intptr_t(42));
        zxr_engine_reload_system_fonts(engine);
        zxr_engine_process_messages(engine, 50);

        zxr_view_controller_destroy(controller);
        QCOMPARE(ZxrEngine::current(), nullptr);
        QCOMPARE(QCoreApplication::instance(), nullptr);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--host-close-child") == 0)
        return hostCloseChild(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--host-window-child") == 0)
        return hostWindowChild();
    TestEmbedding test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_embedding.moc"
