/*
 * Brings the process up and runs it until the event loop ends. Process-wide preparation precedes
 * the QGuiApplication, its configuration follows directly, and only then is the single-instance
 * claim made; a second copy leaves before any engine exists. Start-up is a coroutine launched just
 * ahead of exec(). It finishes by handing the window to the placement tracker or by queuing exit
 * code 1.
 */
#include "run_app.h"

#include "app_start.h"
#include "window_placement.h"

#include "build_config.h"
#include "platform/quit_on_terminate.h"
#include "platform/single_instance.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QCoro::Task<> startUp(QQmlApplicationEngine *engine, QElapsedTimer clock, WindowPlacement *placement)
{
    QQuickWindow *shell = co_await startApplication(engine, clock);
    // Queued: start-up may fail before the event loop runs, when exit() would do nothing.
    if (!shell) {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        co_return;
    }
    placement->follow(shell);
}

// Brings the main window to the front, restoring it when minimised (a second start asked for it).
void raiseMainWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Top-level windows that are hidden or are not Qt Quick windows are passed over; the first
        // match is raised and the search stops.
        if (!qobject_cast<QQuickWindow *>(window) || !window->isVisible())
            continue;
        // Only the minimised bit is cleared, so a maximised bit held beside it survives.
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
        return;
    }
}

QList<QRect> availableScreens()
{
    QList<QRect> areas;
    // The primary screen goes first because WindowPlacement takes the first screen that shows
    // enough of the window, and falls back to the first entry's size.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

} // namespace

int runApp(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    prepareApplicationProcess();
    // The X11 window class carries the application id, so the desktop entry's StartupWMClass
    // matches (unless the student chose another with -name).
    std::vector<char *> args(argv, argv + argc);
    // Qt expects writable char pointers, which string literals cannot supply. Static storage keeps
    // them valid for as long as the application uses them.
    static char nameOption[] = "-name";
    static char applicationId[] = ZXR_APP_ID;
    // The pair goes right after the program name: {app, -style, x} becomes {app, -name, id,
    // -style, x}. The min() keeps the insertion point valid when the list is empty.
    if (std::none_of(args.begin(), args.end(), [](const char *a) { return std::strcmp(a, "-name") == 0; }))
        args.insert(args.begin() + std::min<qsizetype>(1, args.size()), {nameOption, applicationId});
    // QGuiApplication refers to this count and to the argument array for its whole life, so both
    // are declared before it. The count is taken before the terminating null is added and so
    // leaves it out.
    int count = int(args.size());
    args.push_back(nullptr);
    QGuiApplication app(count, args.data());
    configureApplication();

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    SingleInstance instance(dataFolder, QStringLiteral(ZXR_APP_ID));
    if (instance.claim() == SingleInstance::Claim::AlreadyRunning) {
        std::fputs(instance.runningCopyAnswered() ? "ZXR Study is already running: its window was brought to the front.\n"
                                                  : "ZXR Study is already running.\n",
                   stderr);
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, &raiseMainWindow);
    quitOnTerminateSignals();

    WindowPlacement placement(dataFolder + QStringLiteral("/window.json"));
    QQmlApplicationEngine engine;
    // Initial properties reach the root object only if they are set before the shell is loaded,
    // hence before startUp().
    engine.setInitialProperties(placement.initialProperties(availableScreens()));
    // A QCoro task starts immediately, so start-up runs to its first suspension here, and the rest
    // follows under exec().
    auto task = startUp(&engine, clock, &placement);
    Q_UNUSED(task);
    return app.exec();
}
