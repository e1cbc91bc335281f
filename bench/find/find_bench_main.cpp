// Course find: a catalogue of 100 courses x 20 chapters x 5 lessons x 5 videos or documents
// (50,000 items, 62,100 entries with the courses, chapters and lessons). Prints
//  - buildEntries: median and worst wall time over several rebuilds;
//  - search per keystroke while 12-character queries are typed one character at a time
//    (p50, p95, max over every keystroke of every query and round);
//  - with --ui: the real find dialog of the dashboard on the software scene graph, a query typed
//    key by key (one key every 150 ms); for each key the time from the key event to the next
//    frame on screen, and the frame intervals while typing (p50, p95, max).
// Usage: zxr-bench-find [--ui]
#include "support/dashboard_view.h"
#include "app/app_modules.h"
#include "app/configure_services.h"
#include "core/module_page.h"
#include "courses/course_find_controller.h"
#include "courses/course_find_index.h"
#include "courses/course_list_controller.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtGui/qevent.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

namespace {

const QStringList kWords{"Giới thiệu", "Phương trình", "Đạo hàm", "Tích phân", "Hình học", "Xác suất", "Luyện đề",
                         "Ngữ pháp", "Từ vựng", "Nghe hiểu", "Đọc hiểu", "Viết luận", "Thống kê", "Tổ hợp"};

QList<CourseItem> courses()
{
    QList<CourseItem> out;
    for (int c = 0; c < 100; ++c) {
        CourseItem item;
        item.id = QStringLiteral("KH%1").arg(c);
        item.name = QStringLiteral("Khóa học %1: %2 nâng cao").arg(c).arg(kWords[c % kWords.size()]);
        item.trainerName = QStringLiteral("Cô Trần Thị Lan %1").arg(c % 7);
        item.description = QStringLiteral("Ôn thi đại học, chuyên đề %1 và %2").arg(kWords[(c + 3) % kWords.size()],
                                                                                  kWords[(c + 5) % kWords.size()]);
        out.append(item);
    }
    return out;
}

QHash<QString, QList<Chapter>> contents(const QList<CourseItem> &courses)
{
    QHash<QString, QList<Chapter>> out;
    int n = 0;
    for (const CourseItem &course : courses) {
        QList<Chapter> chapters;
        for (int c = 0; c < 20; ++c) {
            Chapter chapter;
            chapter.id = QStringLiteral("%1_C%2").arg(course.id).arg(c);
            chapter.courseId = course.id;
            chapter.name = QStringLiteral("Chương %1: %2").arg(c + 1).arg(kWords[(c + 1) % kWords.size()]);
            chapter.description = QStringLiteral("Nội dung chương %1").arg(c + 1);
            for (int l = 0; l < 5; ++l) {
                Lesson lesson;
                lesson.id = QStringLiteral("%1_L%2").arg(chapter.id).arg(l);
                lesson.chapterId = chapter.id;
                lesson.title = QStringLiteral("Bài %1: %2 phần %3").arg(c * 5 + l + 1).arg(kWords[(c + l) % kWords.size()]).arg(l + 1);
                for (int i = 0; i < 5; ++i, ++n) {
                    if (i < 4) {
                        VideoPart part;
                        part.id = QStringLiteral("V%1").arg(n);
                        part.name = QStringLiteral("Video %1: %2 ví dụ %3").arg(i + 1).arg(kWords[n % kWords.size()]).arg(n % 97);
                        lesson.parts.append(part);
                    } else {
                        LessonResource resource;
                        resource.id = QStringLiteral("R%1").arg(n);
                        resource.name = QStringLiteral("Tài liệu %1 bài tập").arg(kWords[n % kWords.size()]);
                        lesson.resources.append(resource);
                    }
                }
                chapter.lessons.append(lesson);
            }
            chapters.append(chapter);
        }
        out.insert(course.id, chapters);
    }
    return out;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

double maximum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Queries of 12 characters typed as a student would, with and without diacritics.
const QStringList kQueries{"dao ham bai ", "Phương trình", "TICH PHAN 12", "tai lieu tu ", "xac suat vid",
                           "khoa hoc 42:"};

int runSearch()
{
    const QList<CourseItem> list = courses();
    const auto map = contents(list);
    std::vector<double> builds;
    QList<CourseFindEntry> entries;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        entries = buildEntries(list, map);
        builds.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::vector<double> keystrokes;
    std::vector<CourseFindMatch> scratch;
    QList<int> result;
    qsizetype lastCount = 0;
    for (int round = 0; round < 5; ++round) {
        for (const QString &query : kQueries) {
            for (int n = 1; n <= query.size(); ++n) {
                const QString typed = query.left(n);
                QElapsedTimer clock;
                clock.start();
                searchInto(entries, typed, scratch, result);
                keystrokes.push_back(double(clock.nsecsElapsed()) / 1e6);
                lastCount = result.size();
            }
        }
    }
    std::printf("entries=%lld build_median_ms=%.2f build_max_ms=%.2f\n", (long long)entries.size(),
                percentile(builds, 0.5), maximum(builds));
    std::printf("keystrokes=%zu search_p50_ms=%.3f search_p95_ms=%.3f search_max_ms=%.3f last_results=%lld\n",
                keystrokes.size(), percentile(keystrokes, 0.5), percentile(keystrokes, 0.95), maximum(keystrokes),
                (long long)lastCount);
    return 0;
}

QString courseListAnswer(const QList<CourseItem> &list)
{
    QJsonArray array;
    for (const CourseItem &c : list)
        array.append(QJsonObject{{"IDCourses", c.id}, {"Name", c.name}, {"TrainerName", c.trainerName},
                                 {"Describes", c.description}, {"LinkAvatar", ""}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString contentAnswer(const QList<Chapter> &chapters)
{
    QJsonArray array;
    for (const Chapter &chapter : chapters) {
        QJsonArray lessons;
        for (const Lesson &lesson : chapter.lessons) {
            QJsonArray parts, resources;
            for (const VideoPart &p : lesson.parts)
                parts.append(QJsonObject{{"Part", p.id}, {"PartName", p.name}});
            for (const LessonResource &r : lesson.resources)
                resources.append(QJsonObject{{"ID", r.id}, {"Name", r.name}});
            lessons.append(QJsonObject{{"IDLesson", lesson.id}, {"IDChapter", chapter.id}, {"Title", lesson.title},
                                       {"lstPart", parts}, {"Resources", resources}});
        }
        array.append(QJsonObject{{"IDChapter", chapter.id}, {"Name", chapter.name}, {"Describes", chapter.description},
                                 {"lstLesson", lessons}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

int runUi(QGuiApplication &app)
{
    QQuickView view;
    if (!showDashboard(view))
        return 2;
    QObject *page = view.rootObject();
    auto *controller = page->property("controller").value<CourseListController *>();
    auto *find = page->property("findController").value<CourseFindController *>();
    if (!controller || !find) {
        std::fprintf(stderr, "dashboard has no controllers\n");
        return 2;
    }

    std::vector<double> intervals, latencies;
    bool recording = false;
    QElapsedTimer swapClock, keyClock;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        if (recording && swapClock.isValid())
            intervals.push_back(double(swapClock.nsecsElapsed()) / 1e6);
        swapClock.start();
        if (keyClock.isValid()) {
            latencies.push_back(double(keyClock.nsecsElapsed()) / 1e6);
            keyClock.invalidate();
        }
    }, Qt::DirectConnection);

    const QList<CourseItem> list = courses();
    const auto map = contents(list);
    // The page's own load fails without a service; the prepared answers then replace it.
    QTimer settle;
    settle.setInterval(50);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&settle, &QTimer::timeout, &app, [&] {
        if (controller->kind() == CourseListController::Loading && waited.elapsed() < 10000)
            return;
        settle.stop();
        controller->adoptAnswer(courseListAnswer(list));
        for (const CourseItem &course : list)
            controller->adoptContentAnswer(course.id, contentAnswer(map.value(course.id)));
        std::printf("ui_entries=%d\n", find->entryCount());
        QMetaObject::invokeMethod(page, "openFind");
        QTimer::singleShot(1000, &app, [&] {
            const QString query = kQueries[0];
            auto *typing = new QTimer(&app);
            auto index = std::make_shared<int>(0);
            recording = true;
            swapClock.invalidate();
            QObject::connect(typing, &QTimer::timeout, &app, [&, typing, index, query] {
                if (*index >= query.size()) {
                    typing->stop();
                    QTimer::singleShot(300, &app, [&] {
                        recording = false;
                        std::printf("ui_keys=%lld ui_results=%d key_to_frame_p50_ms=%.2f key_to_frame_p95_ms=%.2f "
                                    "key_to_frame_max_ms=%.2f frames=%zu frame_p50_ms=%.2f frame_p95_ms=%.2f "
                                    "frame_max_ms=%.2f\n",
                                    (long long)query.size(), find->results()->count(), percentile(latencies, 0.5),
                                    percentile(latencies, 0.95), maximum(latencies), intervals.size(),
                                    percentile(intervals, 0.5), percentile(intervals, 0.95), maximum(intervals));
                        QCoreApplication::quit();
                    });
                    return;
                }
                const QString ch = query.mid(*index, 1);
                ++*index;
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
                keyClock.start();
                QCoreApplication::sendEvent(&view, &press);
                QCoreApplication::sendEvent(&view, &release);
            });
            typing->start(150);
        });
    });
    settle.start();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (app.arguments().contains(QStringLiteral("--ui")))
        return runUi(app);
    return runSearch();
}
