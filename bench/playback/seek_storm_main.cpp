// Seek storm: plays one URL in a 1280x720 VideoItem and, once it is ready, sends 100 exact seeks
// through the player's seek chain, one every minimum seek interval (400 ms, the built-in policy),
// as a student hammering the +10 s / -10 s buttons would. Prints the mean and p95 time for an exact
// seek to arrive, and the p95 of UI frame times (synchronise to swap) while the storm runs.
// Usage: zxr-bench-seek-storm URL [SEEKS] [INTERVAL_MS]
#include "app/scene_graph_choice.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/player/seek_chain.h"
#include "playback/video/video_item.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

double mean(const std::vector<double> &values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

struct Storm {
    LibmpvVideoController *controller;
    SeekChain *chain;
    int seeks;
    int intervalMs;
    std::vector<double> arrivals;
    int failures = 0;
    bool running = false;
};

QCoro::Task<> oneSeek(Storm *storm, std::chrono::milliseconds target)
{
    QElapsedTimer clock;
    clock.start();
    try {
        co_await storm->chain->seek(storm->controller, target);
        storm->arrivals.push_back(double(clock.nsecsElapsed()) / 1e6);
    } catch (const std::exception &e) {
        ++storm->failures;
        std::fprintf(stderr, "seek failed: %s\n", e.what());
    }
}

QCoro::Task<> run(Storm *storm, QUrl url)
{
    try {
        // Started before it is awaited: no braced temporary inside the co_await.
        auto opening = storm->controller->open(url, {}, true);
        co_await opening;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "open failed: %s\n", e.what());
        QCoreApplication::exit(2);
        co_return;
    }
    const qint64 duration = storm->controller->duration().count();
    storm->running = true;
    // Targets hop about like -10 s / +10 s presses, staying inside the stream.
    for (int i = 0; i < storm->seeks; ++i) {
        const qint64 target = (5000 + qint64(i) * 7300) % std::max<qint64>(1, duration - 5000);
        oneSeek(storm, std::chrono::milliseconds(target));
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(storm->intervalMs);
        co_await timer;
    }
    co_await storm->chain->idle();
    storm->running = false;
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    chooseSceneGraph();
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    confirmSceneGraphChoice();
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s URL [SEEKS] [INTERVAL_MS]\n", argv[0]);
        return 1;
    }
    initializeLibmpvBackend();
    LibmpvVideoController::Options options = LibmpvVideoController::configuredOptions();
    options.audioOutput = "null";
    LibmpvVideoController controller(options);
    SeekChain chain;
    Storm storm{&controller, &chain, args.value(2, QStringLiteral("100")).toInt(),
                args.value(3, QStringLiteral("400")).toInt(), {}};

    QQuickWindow window;
    window.resize(1280, 720);
    VideoItem item(window.contentItem());
    item.setSize(QSizeF(1280, 720));
    item.setController(&controller);
    window.show();

    std::vector<double> frames;
    QElapsedTimer frameClock;
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &app, [&] { frameClock.start(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (storm.running && frameClock.isValid())
            frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
    }, Qt::DirectConnection);

    QTimer::singleShot(0, &app, [&] {
        auto task = run(&storm, QUrl(args[1]));
        Q_UNUSED(task);
    });
    const int code = app.exec();
    controller.dispose();
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    std::printf("scene_graph=%s seeks=%zu failures=%d seek_mean_ms=%.1f seek_p95_ms=%.1f frames=%zu frame_p95_ms=%.2f "
                "frame_max_ms=%.2f\n",
                software ? "software" : "opengl", storm.arrivals.size(), storm.failures, mean(storm.arrivals),
                percentile(storm.arrivals, 0.95), frames.size(), percentile(frames, 0.95),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
    return code;
}
