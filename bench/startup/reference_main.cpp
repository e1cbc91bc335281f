// A bare Qt Quick window on the software scene graph that reports its first frame the way the
// app does, so bench/startup/run can put the app's figures next to Qt's own floor.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    const QString qml = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZXR_BENCH_REFERENCE_QML);
    engine.load(QUrl::fromLocalFile(qml));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [clock] {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "Reference: first frame after %lld ms\n", static_cast<long long>(clock.elapsed()));
            std::fflush(stderr);
        }
    }, Qt::QueuedConnection);
    return app.exec();
}
