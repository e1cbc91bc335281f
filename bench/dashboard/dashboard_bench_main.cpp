// Dashboard scroll: shows the dashboard with 300 courses in a 1280x800 window on the software
// scene graph, then scrolls its list from top to bottom and back at a steady speed while timing
// frames. Prints the interval between swaps (mean, p50, p95, p99, max, count over 20 ms, i.e.
// dropped at 50 fps) and the render time per frame (beforeRendering to afterRendering).
// Covers are empty, so cards show the placeholder and nothing touches the network.
// With --reference it scrolls a bare GridView of the same geometry instead (300 plain rectangles
// with one line of text each): what Qt Quick itself achieves on this machine, the floor the
// dashboard's figures are read against.
// Usage: zxr-bench-dashboard [SECONDS_EACH_WAY] [--reference]
#include "support/dashboard_view.h"
#include "app/app_modules.h"
#include "app/configure_services.h"
#include "core/module_page.h"
#include "courses/dashboard/course_list_controller.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

QString courseListAnswer(int count)
{
    QJsonArray courses;
    for (int i = 0; i < count; ++i)
        courses.append(QJsonObject{{"IDCourses", QStringLiteral("KH%1").arg(i)},
                                   {"Name", QStringLiteral("Khóa học số %1: Tiếng Anh giao tiếp cho người đi làm").arg(i)},
                                   {"LinkAvatar", ""}, {"TrainerName", "Cô Lan"}, {"VideoWatched", i % 41},
                                   {"TotalVideo", 40}, {"Ratio", (i * 7) % 101}, {"Pause", 0},
                                   {"Duration", "24"}, {"View", 10}, {"Views", 4}});
    return QString::fromUtf8(QJsonDocument(courses).toJson(QJsonDocument::Compact));
}

// The dashboard grid's geometry at 1280x800 (4 columns of 296 x 406 cells), with plain cards.
const char *kReferenceGrid = R"(
import QtQuick
Rectangle {
    color: "#f5f5f5"
    property int kind: 2
    GridView {
        objectName: "course_list"
        anchors.fill: parent
        clip: true
        reuseItems: true
        readonly property int columns: Math.max(1, Math.floor((Math.min(width, 1300) - 32 + 16) / (280 + 16)))
        leftMargin: 16
        cellWidth: (Math.min(width, 1300) - 32 + 16) / columns
        cellHeight: 406
        model: 300
        delegate: Rectangle {
            required property int index
            width: GridView.view.cellWidth - 16
            height: 390
            color: "white"
            Text { x: 12; y: 222; text: "Khóa học số " + parent.index }
        }
    }
}
)";

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

double mean(const std::vector<double> &values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

double maximum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Runs `step` every 50 ms until it returns true or `limitMs` passes; `done(ok)` then.
void pollUntil(QObject *context, int limitMs, std::function<bool()> step, std::function<void(bool)> done)
{
    auto *timer = new QTimer(context);
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        const bool ok = step();
        if (ok || clock->elapsed() > limitMs) {
            timer->deleteLater();
            delete clock;
            done(ok);
        }
    });
    timer->start(50);
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int eachWayMs = int(app.arguments().value(1, QStringLiteral("6")).toDouble() * 1000);

    const bool reference = app.arguments().contains(QStringLiteral("--reference"));
    const int courseCount = 300;

    // Pages reach services through the registry; the runner gives a throwaway home.
    QQuickView view;
    CourseListController *controller = nullptr;
    if (reference) {
        QQmlComponent grid(view.engine());
        grid.setData(kReferenceGrid, QUrl());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        view.setContent(QUrl(), &grid, grid.create());
        view.show();
    } else if (!showDashboard(view)) {
        return 2;
    }
    QObject *page = view.rootObject();
    auto *list = page ? page->findChild<QQuickItem *>(QStringLiteral("course_list")) : nullptr;
    if (!reference)
        controller = page->property("controller").value<CourseListController *>();
    if ((!reference && !controller) || !list) {
        std::fprintf(stderr, "no controller or course_list\n");
        return 2;
    }

    std::atomic<bool> recording = false;
    std::vector<double> intervals, renders;
    QElapsedTimer swapClock, renderClock;
    QObject::connect(&view, &QQuickWindow::beforeRendering, &app, [&] { renderClock.start(); }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::afterRendering, &app, [&] {
        if (recording && renderClock.isValid())
            renders.push_back(double(renderClock.nsecsElapsed()) / 1e6);
    }, Qt::DirectConnection);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        if (recording && swapClock.isValid())
            intervals.push_back(double(swapClock.nsecsElapsed()) / 1e6);
        swapClock.start();
    }, Qt::DirectConnection);

    QSequentialAnimationGroup scroll;
    int exitCode = 0;
    QObject::connect(&scroll, &QAbstractAnimation::finished, &app, [&] {
        recording = false;
        QCoreApplication::quit();
    });

    // The page asks the (absent) service first; once that settles, the prepared answer replaces it.
    pollUntil(&app, 10000, [&] { return !controller || controller->kind() != CourseListController::Loading; }, [&](bool) {
        if (controller)
            controller->adoptAnswer(courseListAnswer(courseCount));
        // Let the cards be built and drawn before scrolling.
        QTimer::singleShot(1500, &app, [&] {
            // The grid builds only the rows in sight, but its height must count every row:
            // frame figures over a list that barely moves would measure nothing.
            const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
            const double range = list->property("contentHeight").toDouble() + list->property("topMargin").toDouble()
                + list->property("bottomMargin").toDouble() - list->height();
            const double bottom = top + range;
            const int columns = list->property("columns").toInt();
            const int count = controller ? controller->courses()->count() : list->property("count").toInt();
            const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
            const double needed = rows * list->property("cellHeight").toDouble() - list->height();
            std::printf("scene=%s scroll_range_px=%.0f rows=%d columns=%d rows_height_px=%.0f each_way_ms=%d\n",
                        reference ? "reference" : "dashboard", range, rows, columns, needed + list->height(), eachWayMs);
            const bool loaded = controller ? controller->kind() == CourseListController::Loaded : count == courseCount;
            if (!loaded || range <= 0 || range < needed) {
                std::fprintf(stderr, "the list does not scroll its whole height (kind %d, scroll range %.0f, "
                             "rows need %.0f): no frame figures\n", controller ? int(controller->kind()) : -1, range, needed);
                exitCode = 3;
                QCoreApplication::quit();
                return;
            }
            auto *down = new QPropertyAnimation(list, "contentY", &scroll);
            down->setStartValue(top);
            down->setEndValue(bottom);
            down->setDuration(eachWayMs);
            auto *up = new QPropertyAnimation(list, "contentY", &scroll);
            up->setStartValue(bottom);
            up->setEndValue(top);
            up->setDuration(eachWayMs);
            scroll.addAnimation(down);
            scroll.addAnimation(up);
            swapClock.invalidate();
            recording = true;
            scroll.start();
        });
    });

    const int code = app.exec();
    if (exitCode)
        return exitCode;
    const auto over = std::count_if(intervals.begin(), intervals.end(), [](double v) { return v > 20.0; });
    std::printf("scene_graph=%s frames=%zu mean_ms=%.2f p50_ms=%.2f p95_ms=%.2f p99_ms=%.2f max_ms=%.2f "
                "over_20ms=%ld render_mean_ms=%.2f render_p95_ms=%.2f render_max_ms=%.2f\n",
                qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? QStringLiteral("default")
                                                                       : QQuickWindow::sceneGraphBackend()),
                intervals.size(), mean(intervals), percentile(intervals, 0.5), percentile(intervals, 0.95),
                percentile(intervals, 0.99), maximum(intervals), long(over), mean(renders),
                percentile(renders, 0.95), maximum(renders));
    return code;
}
