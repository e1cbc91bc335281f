// Drives the real app against the fake service with its demo data (scripts/screenshots starts
// both under Xvfb) through the login page, the dashboard, a course page, the player and back to
// the dashboard's continue-watching row, and saves each as <folder>/<page>-<theme>.png: the
// README's pictures, regenerated, never edited.
//   zxr-screenshots <folder> light|dark
#include "app/app_start.h"
#include "appearance/theme/theme_controller.h"
#include "core/router.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

QQuickWindow *g_window = nullptr;

QQuickItem *findItem(QQuickItem *root, const std::function<bool(const QString &)> &match)
{
    if (!root)
        return nullptr;
    if (root->isVisible() && match(root->objectName()))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, match))
            return found;
    return nullptr;
}

QQuickItem *named(const QString &name)
{
    return findItem(g_window->contentItem(), [&](const QString &n) { return n == name; });
}

QQuickItem *startingWith(const QString &prefix)
{
    return findItem(g_window->contentItem(), [&](const QString &n) { return n.startsWith(prefix); });
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "zxr-screenshots: %s\n", what);
    if (g_window) // what the window showed instead, for whoever looks into it
        g_window->grabWindow().save(QDir::temp().filePath(QStringLiteral("zxr-screenshots-failure.png")));
    std::exit(1);
}

QQuickItem *waitFor(const std::function<QQuickItem *()> &find, const char *what, int timeoutMs = 20000)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = find()) != nullptr; }, timeoutMs))
        fail(what);
    return item;
}

void click(QQuickItem *item)
{
    QTest::qWait(800); // let the page's reveal finish so the item is where it will stay
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(g_window, Qt::LeftButton, {}, centre.toPoint());
}

void save(const QString &folder, const QString &page, const QString &theme)
{
    QTest::qWait(1200); // images and transitions settle
    const QString path = QStringLiteral("%1/%2-%3.png").arg(folder, page, theme);
    if (!g_window->grabWindow().save(path))
        fail("cannot save a picture");
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    prepareApplicationProcess();
    QGuiApplication app(argc, argv);
    configureApplication();
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args.at(2) != QLatin1String("light") && args.at(2) != QLatin1String("dark"))) {
        std::fputs("usage: zxr-screenshots <folder> light|dark\n", stderr);
        return 2;
    }
    const QString folder = args.at(1);
    const QString theme = args.at(2);
    QDir().mkpath(folder);

    QQmlApplicationEngine engine;
    g_window = QCoro::waitFor(startApplication(&engine, clock));
    if (!g_window)
        fail("the app did not start");
    g_window->resize(1280, 800);
    ThemeController *themes = ThemeController::create(&engine, &engine); // the process-wide one
    if (!themes || !themes->setMode(theme == QLatin1String("dark") ? ThemeController::Dark : ThemeController::Light))
        fail("cannot choose the theme");

    QQuickItem *userName = waitFor([] { return named("login_user_name_field"); }, "no login page");
    userName->setProperty("text", QStringLiteral("hocvien1"));
    named("login_password_field")->setProperty("text", QStringLiteral("matkhau123"));
    save(folder, QStringLiteral("login"), theme);

    click(named("login_sign_in_button"));
    QQuickItem *card = waitFor([] { return startingWith("course_card_"); }, "no course on the dashboard");
    save(folder, QStringLiteral("dashboard"), theme);

    click(card);
    click(waitFor([] { return startingWith("chapter_tile_"); }, "no chapter on the course page"));
    QQuickItem *lesson = waitFor([] { return startingWith("lesson_row_"); }, "no lesson in the first chapter");
    save(folder, QStringLiteral("course"), theme);

    click(lesson);
    QQuickItem *video = waitFor([] { return startingWith("video_row_"); }, "no video in the lesson");
    click(video);
    waitFor([] { return named("player_screen"); }, "the player did not open");
    QTest::qWait(4000); // the stream starts and the controls fade in
    save(folder, QStringLiteral("player"), theme);

    // Watched far enough for the position to be kept; back on the dashboard, the video waits in
    // "continue watching" above the courses.
    QTest::qWait(4000);
    click(named("player_back_button")); // the player saves where it stopped as it closes
    waitFor([] { return named("lesson_videos_screen"); }, "the player did not close");
    Router::instance().popToHome();
    waitFor([] { return startingWith("continue_watching_entry_"); }, "nothing to continue on the dashboard");
    save(folder, QStringLiteral("continue-watching"), theme);
    return 0;
}
