// Open/close memory: the real app (runApp, with its shell and pages) signs in with remembered
// credentials against the fake service, then opens a lesson video on the player page, lets it
// play, goes back to the dashboard, and prints its resident memory after every close:
//   cycle N rss_kb=K played_ms=P
// played_ms is how far the video got in that cycle, so a run that never played shows it.
// Usage (bench/playback/open-close does all this): zxr-bench-open-close [--cycles N] [--play-ms MS]
#include "accounts/auth_flow.h"
#include "app/run_app.h"
#include "core/router.h"
#include "core/service_registry.h"
#include "courses/course_pages/player_args.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariantMap>

#include <QDir>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Threads alive: every libmpv core left running keeps its own threads, so a count that grows
// with the cycles points at players that were never destroyed.
qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Resident memory once the allocator has handed its free pages back: what is still used.
long trimmedResidentKb()
{
    malloc_trim(0);
    return residentKb();
}

void copyMemoryMap(const QString &to)
{
    QFile maps(QStringLiteral("/proc/self/smaps"));
    QFile copy(to);
    if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(maps.readAll());
}

// Searched in the visual tree: the navigator's pages are not QObject children of the window.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QObject *playerPage()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window)) {
            if (QQuickItem *page = findItem(quick->contentItem(), QStringLiteral("player_screen")))
                return page;
        }
    }
    return nullptr;
}

qint64 playedMs()
{
    QObject *page = playerPage();
    QObject *controller = page ? page->property("controller").value<QObject *>() : nullptr;
    return controller ? controller->property("positionMs").toLongLong() : -1;
}

int argument(const char *name, int fallback)
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// Runs the cycles on the app's own event loop: wait for the sign-in, then open, play, close, settle.
void startCycles()
{
    struct Run {
        int cycles = 20;
        int playMs = 4000;
        int settleMs = 2000;
        QString mapsDir; // where to copy the process's memory map after each cycle, to see what grows
        bool trim = false; // also report the memory left after malloc_trim (which changes later cycles)
        int done = 0;
        qint64 played = -1;
    };
    auto run = std::make_shared<Run>();
    run->cycles = argument("--cycles", 20);
    run->playMs = argument("--play-ms", 4000);
    run->trim = QCoreApplication::arguments().contains(QStringLiteral("--trim"));
    if (const qsizetype at = QCoreApplication::arguments().indexOf(QStringLiteral("--maps-dir")); at > 0)
        run->mapsDir = QCoreApplication::arguments().value(at + 1);

    auto *poll = new QTimer(qApp);
    poll->start(200);
    QObject::connect(poll, &QTimer::timeout, qApp, [run, poll] {
        auto &registry = ServiceRegistry::instance();
        if (!registry.isRegistered<AuthFlow>())
            return;
        auto flow = registry.get<AuthFlow>();
        if (flow->kind() != AuthFlow::Authenticated)
            return;
        poll->stop();
        poll->deleteLater();
        const QString userId = flow->session().value(QStringLiteral("idUser")).toString();
        std::printf("signed in as %s; rss_kb=%ld before the first open\n", qPrintable(userId), residentKb());
        std::fflush(stdout);

        auto cycle = std::make_shared<std::function<void()>>();
        *cycle = [run, userId, cycle] {
            Router::instance().push(QStringLiteral("/player"),
                                    QVariant::fromValue(PlayerArgs{userId, QStringLiteral("KH01"),
                                                                   QStringLiteral("V1111"), QStringLiteral("Bench"), nullptr, QString()}));
            QTimer::singleShot(run->playMs, qApp, [run, cycle] {
                run->played = playedMs();
                Router::instance().pop();
                QTimer::singleShot(run->settleMs, qApp, [run, cycle] {
                    ++run->done;
                    const long rss = residentKb();
                    std::printf("cycle %d rss_kb=%ld played_ms=%lld threads=%lld trimmed_rss_kb=%ld\n", run->done, rss,
                                run->played, static_cast<long long>(threadCount()), run->trim ? trimmedResidentKb() : -1L);
                    std::fflush(stdout);
                    if (!run->mapsDir.isEmpty())
                        copyMemoryMap(QStringLiteral("%1/cycle-%2.smaps").arg(run->mapsDir).arg(run->done));
                    if (run->done < run->cycles)
                        (*cycle)();
                    else
                        QCoreApplication::exit(0);
                });
            });
        };
        (*cycle)();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startCycles)

int main(int argc, char **argv)
{
    return runApp(argc, argv);
}
