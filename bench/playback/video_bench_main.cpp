// Shows a VideoItem in a 1280x720 window playing one URL, as the player page does, and prints
// when the first frame reached the screen.
// Usage: zxr-bench-video [--backend libmpv|platform] URL [SECONDS] [Header: value]...
#include "app/scene_graph_choice.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/video/gstreamer/platform_video_controller.h"
#include "playback/video/video_item.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <clocale>
#include <cstdio>

namespace {

// The URL and headers are taken by value, so the coroutine keeps its own copies while it is
// suspended; the controller is a bare pointer and must outlive the opening. The caller drops the
// task, so a failure has to be handled in here: it becomes exit code 2 of the event loop.
QCoro::Task<> openStream(AdaptiveVideoController *controller, QUrl url, StreamHeaders headers)
{
    try {
        co_await controller->open(url, headers, true);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "open failed: %s\n", e.what());
        QCoreApplication::exit(2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    chooseSceneGraph();
    QGuiApplication app(argc, argv);
    // The QGuiApplication constructor applies the user's locale on Unix, and libmpv refuses to
    // start unless LC_NUMERIC is "C", so this stays after the application and before the
    // controller.
    std::setlocale(LC_NUMERIC, "C");
    confirmSceneGraphChoice();
    QStringList args = app.arguments();
    bool platform = false;
    // The option counts only as the first argument. Both words are removed so that the URL is at
    // index 1 either way: "--backend platform URL 10" becomes "URL 10". A value other than
    // "platform" means libmpv.
    if (args.size() > 2 && args[1] == QLatin1String("--backend")) {
        platform = args[2] == QLatin1String("platform");
        args.remove(1, 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s [--backend libmpv|platform] URL [SECONDS] [Header: value]...\n", argv[0]);
        return 1;
    }
    const int seconds = args.value(2, QStringLiteral("30")).toInt();
    // Header arguments stand for what the app sends: cookies as the stream host's own.
    StreamHeaders headers;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const qsizetype colon = args[i].indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = args[i].left(colon).trimmed();
        const QString value = args[i].mid(colon + 1).trimmed();
        if (name.compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0) {
            // parseCookies reads Set-Cookie syntax, one cookie per line, where "; " would
            // introduce attributes. The replacement turns "a=1; b=2" into two lines, hence two
            // cookies.
            for (const QNetworkCookie &cookie : QNetworkCookie::parseCookies(value.toUtf8().replace("; ", "\n"))) {
                QNetworkCookie kept = cookie;
                kept.setDomain(QUrl(args[1]).host());
                kept.setPath(QStringLiteral("/"));
                headers.cookies.append(kept);
            }
        } else if (name.compare(QLatin1String("Referer"), Qt::CaseInsensitive) == 0) {
            headers.referer = value;
        } else if (name.compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0) {
            headers.userAgent = value;
        }
    }

    // Declared before the window and the item, so it is destroyed after the item that points at
    // it.
    std::unique_ptr<AdaptiveVideoController> owner;
    if (platform) {
        PlatformVideoController::Options options;
        options.audioSink = "fakesink"; // as mpv --ao=null
        owner = std::make_unique<PlatformVideoController>(options);
    } else {
        initializeLibmpvBackend();
        LibmpvVideoController::Options options = LibmpvVideoController::configuredOptions();
        options.audioOutput = "null";
        owner = std::make_unique<LibmpvVideoController>(options);
    }
    AdaptiveVideoController &controller = *owner;

    QQuickWindow window;
    window.resize(1280, 720);
    VideoItem item(window.contentItem());
    item.setSize(QSizeF(1280, 720));
    item.setController(&controller);
    window.show();

    QElapsedTimer clock;
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    auto report = [&] {
        static bool done = false;
        if (done)
            return;
        done = true;
        std::printf("scene_graph=%s first_frame_ms=%lld\n", software ? "software" : "opengl", clock.elapsed());
        std::fflush(stdout);
    };
    if (software || platform) {
        QObject::connect(&item, &VideoItem::framesShownChanged, &app, [&] { report(); });
    } else {
        // On OpenGL the first swap after the stream is ready carries the first picture.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
            // The window can swap frames before any picture has arrived, hence the position test.
            // The queued connection runs this on the GUI thread even when a render thread emits
            // the signal.
            if (controller.isReady() && controller.position().count() > 0)
                report();
        }, Qt::QueuedConnection);
    }
    // Waits for the event loop to run, since exit(2) from a failed opening has no effect before
    // that. The clock starts here, leaving out application and window set-up.
    QTimer::singleShot(0, &app, [&] {
        clock.start();
        auto task = openStream(owner.get(), QUrl(args[1]), headers);
        Q_UNUSED(task);
    });
    QTimer::singleShot(seconds * 1000, &app, [&] { QCoreApplication::quit(); });
    const int code = app.exec();
    controller.dispose();
    return code;
}
