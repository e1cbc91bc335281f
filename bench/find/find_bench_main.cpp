// Course find: a catalogue of 100 courses x 20 chapters x 5 lessons x 5 videos or documents
// (50,000 items, 62,100 entries with the courses, chapters and lessons). Prints
//  - buildEntries: median and worst wall time over several rebuilds;
//  - search per keystroke while 12-character queries are typed one character at a time
//    (p50, p95, max over every keystroke of every query and round);
//  - with --ui: the real find dialog of the dashboard on the software scene graph while a small
//    item animates (frames run continuously, so a slow frame shows as a long interval): a query
//    typed key by key (one key every 150 ms), six keys deleted, then pastes of 10,000 characters,
//    emoji, combining marks, other scripts and a newline over the whole field. For each group the
//    time from the key event to the next frame on screen and the frame intervals (p50, p95, max).
//    The same time with nothing typed comes first (`idle_reference`): what the machine gives the
//    open dialog's frames anyway.
// Usage: zxr-bench-find [--ui]
#include "support/dashboard_view.h"
#include "app/app_modules.h"
#include "app/configure_services.h"
#include "core/module_page.h"
#include "courses/find/course_find_controller.h"
#include "courses/find/course_find_fold.h"
#include "courses/find/course_find_index.h"
#include "courses/find/course_find_search.h"
#include "courses/dashboard/course_list_controller.h"
#include "platform/memory_release.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtGui/qevent.h>

#include <algorithm>
#include <functional>
#include <map>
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
    // A fresh list per build (the first build of a page), and rebuilds into the list they
    // replace, as the find controller does when the content changes.
    std::vector<double> builds, rebuilds;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QList<CourseFindEntry> built = buildEntries(list, map);
        builds.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    QList<CourseFindEntry> entries;
    for (int i = 0; i < 8; ++i) {
        QElapsedTimer clock;
        clock.start();
        rebuildEntries(entries, list, map);
        if (i > 0)
            rebuilds.push_back(double(clock.nsecsElapsed()) / 1e6);
    }

    // As the dialog searches: one searcher for every keystroke of every query (each key extends
    // the query, so it narrows; a new query starts over), and for reference the same searcher
    // told every time that the entries are new, so that it scans all of them.
    std::vector<double> keystrokes, fullScans;
    qsizetype lastCount = 0;
    CourseFindSearch typing, fresh;
    quint64 freshVersion = 0;
    // The dialog's searcher first sees the entries with the query still empty.
    typing.run(entries, {}, 1);
    for (int round = 0; round < 5; ++round) {
        for (const QString &query : kQueries) {
            for (int n = 1; n <= query.size(); ++n) {
                const QByteArray typed = foldForSearchAscii(QStringView(query).left(n));
                QElapsedTimer clock;
                clock.start();
                lastCount = typing.run(entries, typed, 1).size();
                keystrokes.push_back(double(clock.nsecsElapsed()) / 1e6);
                clock.start();
                fresh.run(entries, typed, ++freshVersion);
                fullScans.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
    }
    std::printf("entries=%lld build_median_ms=%.2f build_max_ms=%.2f rebuild_median_ms=%.2f rebuild_max_ms=%.2f\n",
                (long long)entries.size(), percentile(builds, 0.5), maximum(builds), percentile(rebuilds, 0.5),
                maximum(rebuilds));
    std::printf("keystrokes=%zu search_p50_ms=%.3f search_p95_ms=%.3f search_max_ms=%.3f last_results=%lld\n",
                keystrokes.size(), percentile(keystrokes, 0.5), percentile(keystrokes, 0.95), maximum(keystrokes),
                (long long)lastCount);
    std::printf("full_scan_p50_ms=%.3f full_scan_p95_ms=%.3f full_scan_max_ms=%.3f\n", percentile(fullScans, 0.5),
                percentile(fullScans, 0.95), maximum(fullScans));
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

// One thing the student does in the dialog, and what the frames did until the next one.
struct UiStep {
    QString group;
    std::function<void()> send; // none: the student waits
    int pauseMs = 150;
};

struct UiFigures {
    // latencies: key to the next frame on screen; handling: the key's own event handling (the
    // field, the search, the results model); work: what each frame cost the render loop (polish,
    // sync, render, swap), read from its own timing log in whole milliseconds; busy: a key's
    // handling plus the work of the frame that shows it, the time the UI thread was not free.
    std::vector<double> latencies, intervals, handling, work, busy;
    int steps = 0;
    int results = 0;
    qsizetype queryChars = 0;
};

// The render loop reports each frame's cost on this category; the dialog part reads it.
std::function<void(double)> frameWorkSink;
QtMessageHandler previousHandler = nullptr;

void readFrameWork(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QRegularExpression rendered(QStringLiteral("^Frame rendered with '\\w+' renderloop in (\\d+)ms"));
    if (context.category && qstrcmp(context.category, "qt.scenegraph.time.renderloop") == 0) {
        const QRegularExpressionMatch match = rendered.match(message);
        if (match.hasMatch() && frameWorkSink)
            frameWorkSink(match.captured(1).toDouble());
        return;
    }
    previousHandler(type, context, message);
}

void sendKey(QQuickView &view, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&view, &press);
    QCoreApplication::sendEvent(&view, &release);
}

// A small item that keeps animating, as the dialog's progress bar does while content loads, so
// that frames run continuously and a slow one shows as a long interval.
void startFrameClock(QQuickView &view)
{
    QQmlComponent component(view.engine());
    component.setData(R"(import QtQuick
        Rectangle { width: 4; height: 4; color: "gray"; z: 100000
            NumberAnimation on opacity { from: 1; to: 0.5; duration: 1000; loops: Animation.Infinite } })",
                      QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        std::fprintf(stderr, "frame clock: %s\n", qPrintable(component.errorString()));
        return;
    }
    item->setParent(&view);
    item->setParentItem(view.contentItem());
}

int runUi(QGuiApplication &app)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    previousHandler = qInstallMessageHandler(readFrameWork);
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

    std::map<QString, UiFigures> figures;
    QString group; // empty: not recording
    QElapsedTimer swapClock, keyClock, recordClock;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
        if (!group.isEmpty() && swapClock.isValid())
            figures[group].intervals.push_back(double(swapClock.nsecsElapsed()) / 1e6);
        swapClock.start();
        if (keyClock.isValid()) {
            figures[group].latencies.push_back(double(keyClock.nsecsElapsed()) / 1e6);
            keyClock.invalidate();
        }
    }, Qt::DirectConnection);
    double pendingHandling = -1; // a key sent, its frame not yet rendered
    frameWorkSink = [&](double ms) {
        if (group.isEmpty())
            return;
        figures[group].work.push_back(ms);
        if (pendingHandling >= 0)
            figures[group].busy.push_back(pendingHandling + ms);
        pendingHandling = -1;
    };

    // Typing a query key by key, deleting some of it, then pastes of odd text over the whole field.
    // First the same time with nothing typed: the frames the open dialog gets on this machine
    // anyway, the reference the typing figures are read against.
    std::vector<UiStep> steps;
    for (int i = 0; i < 12; ++i)
        steps.push_back({"idle_reference", {}});
    for (QChar ch : kQueries[0])
        steps.push_back({"typing", [&, ch] { sendKey(view, 0, Qt::NoModifier, QString(ch)); }});
    for (int i = 0; i < 6; ++i)
        steps.push_back({"deleting", [&] { sendKey(view, Qt::Key_Backspace, Qt::NoModifier); }});
    QString sentence;
    while (sentence.size() < 10000)
        sentence += QStringLiteral("Bài 12: Phương trình bậc hai và ứng dụng, ví dụ %1. ").arg(sentence.size() % 97);
    const std::pair<QString, QString> pastes[] = {
        {"paste_10000_chars_text", sentence.left(10000)},
        {"paste_10000_letters", QString(10000, u'a')},
        {"paste_emoji", QStringLiteral("\U0001F600\U0001F4DA đạo hàm \U0001F44D")},
        {"paste_combining_marks", QStringLiteral("Đa\u0323o ha\u0300m \u0301\u0323")},
        {"paste_other_scripts", QStringLiteral("数学 Привет δ tích phân")},
        {"paste_newline", QStringLiteral("tich\nphan")},
    };
    for (const auto &paste : pastes) {
        const QString text = paste.second;
        steps.push_back({paste.first, [&view, text] {
                             QGuiApplication::clipboard()->setText(text);
                             sendKey(view, Qt::Key_A, Qt::ControlModifier);
                             sendKey(view, Qt::Key_V, Qt::ControlModifier);
                         }, 500});
    }

    const QList<CourseItem> list = courses();
    const auto map = contents(list);
    // The page's own load fails without a service; the prepared answers then replace it.
    QTimer settle;
    settle.setInterval(50);
    QElapsedTimer waited;
    waited.start();
    size_t next = 0;
    std::function<void()> runNext = [&] {
        if (next > 0) {
            UiFigures &f = figures[steps[next - 1].group];
            ++f.steps;
            f.results = find->results()->count();
            f.queryChars = find->query().size();
        }
        if (next >= steps.size()) {
            group.clear();
            std::printf("ui_recorded_ms=%lld\n", (long long)recordClock.elapsed());
            for (const auto &[name, f] : figures) {
                // The group's first key apart: the typing's first key is the one that builds the rows.
                std::printf("ui_%s: steps=%d query_chars=%lld results=%d key_to_frame_first_ms=%.2f "
                            "key_to_frame_p50_ms=%.2f key_to_frame_p95_ms=%.2f key_to_frame_max_ms=%.2f frames=%zu "
                            "frame_p50_ms=%.2f frame_p95_ms=%.2f frame_max_ms=%.2f handling_p50_ms=%.2f "
                            "handling_max_ms=%.2f frame_work_p50_ms=%.0f frame_work_p95_ms=%.0f frame_work_max_ms=%.0f "
                            "key_busy_first_ms=%.1f key_busy_p95_ms=%.1f key_busy_max_ms=%.1f\n",
                            qPrintable(name), f.steps, (long long)f.queryChars, f.results,
                            f.latencies.empty() ? 0.0 : f.latencies.front(), percentile(f.latencies, 0.5),
                            percentile(f.latencies, 0.95), maximum(f.latencies), f.intervals.size(),
                            percentile(f.intervals, 0.5), percentile(f.intervals, 0.95), maximum(f.intervals),
                            percentile(f.handling, 0.5), maximum(f.handling), percentile(f.work, 0.5),
                            percentile(f.work, 0.95), maximum(f.work), f.busy.empty() ? 0.0 : f.busy.front(),
                            percentile(f.busy, 0.95), maximum(f.busy));
            }
            // Without the render loop's timing the work and busy figures above would read as zeros.
            if (figures["typing"].busy.empty()) {
                std::fprintf(stderr, "no frame timing came from the render loop\n");
                QCoreApplication::exit(3);
                return;
            }
            QCoreApplication::quit();
            return;
        }
        const UiStep &step = steps[next++];
        group = step.group;
        if (step.send) {
            keyClock.start();
            step.send();
            pendingHandling = double(keyClock.nsecsElapsed()) / 1e6;
            figures[group].handling.push_back(pendingHandling);
        }
        QTimer::singleShot(step.pauseMs, &app, runNext);
    };
    QObject::connect(&settle, &QTimer::timeout, &app, [&] {
        if (controller->kind() == CourseListController::Loading && waited.elapsed() < 10000)
            return;
        settle.stop();
        controller->adoptAnswer(courseListAnswer(list));
        for (const CourseItem &course : list)
            controller->adoptContentAnswer(course.id, contentAnswer(map.value(course.id)));
        std::printf("ui_entries=%d\n", find->entryCount());
        QMetaObject::invokeMethod(page, "openFind");
        startFrameClock(view);
        QTimer::singleShot(1000, &app, [&] {
            swapClock.invalidate();
            recordClock.start();
            runNext();
        });
    });
    settle.start();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    keepLargeBlocksOutOfTheHeap(); // as the app does: large blocks come and go from the system
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (app.arguments().contains(QStringLiteral("--ui")))
        return runUi(app);
    return runSearch();
}
