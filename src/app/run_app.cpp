#include "run_app.h"

#include "app_start.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

QCoro::Task<> startUp(QQmlApplicationEngine *engine, QElapsedTimer clock)
{
    QQuickWindow *shell = co_await startApplication(engine, clock);
    // Queued: start-up may fail before the event loop runs, when exit() would do nothing.
    if (!shell)
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

} // namespace

int runApp(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    prepareApplicationProcess();
    QGuiApplication app(argc, argv);
    configureApplication();
    QQmlApplicationEngine engine;
    auto task = startUp(&engine, clock);
    Q_UNUSED(task);
    return app.exec();
}
