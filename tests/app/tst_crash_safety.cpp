/*
 * Checks that a write reported as done survives the sudden death of its process. The executable
 * plays both parts: main() becomes the writer when an environment variable names a folder, and
 * otherwise runs the test, which starts the executable again with that variable set. The writer's
 * announced lines are what the test knows of its progress; it parses them, reopens the files and
 * looks for each announced number. A first run without a kill measures the time span from which
 * the later kill moments are drawn.
 */
#include "backend/web_cookie_jar.h"
#include "platform/preference_store.h"
#include "playback/player/progress_store.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace std::chrono_literals;

// The program kills a copy of itself (in writer mode) with SIGKILL at random moments while it
// writes preferences, saved positions and cookies, then loads every file the way the app does.

namespace {

constexpr int kWrites = 100;
// Its presence selects writer mode and its value is the folder to write in.
constexpr const char *kWriterVariable = "ZXR_CRASH_WRITER_DIR";

QString preferencePath(const QString &dir)
{
    return dir + QStringLiteral("/data/preferences.json");
}

QString cookieFolder(const QString &dir)
{
    return dir + QStringLiteral("/data/.cookies/");
}

// One key per number, so each save is an entry of its own and the loss of a single one shows.
ProgressKey videoKey(int i)
{
    return ProgressKey{QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("V%1").arg(i)};
}

QUrl site()
{
    return QUrl(QStringLiteral("https://zxrstudy.example/"));
}

// Writer mode: each completed write is announced on standard output before the next starts.
int runWriter(const QString &dir)
{
    auto announce = [](const char *what, int i) {
        std::printf("%s %d\n", what, i);
        // Output to a pipe is normally buffered in full; without the flush, lines still in the
        // buffer would die with the process and their writes would go unchecked.
        std::fflush(stdout);
    };
    const auto preferences = runTask(PreferenceStore::load(preferencePath(dir)));
    ProgressStore positions(preferences);
    const auto jar = WebCookieJar::createIn(cookieFolder(dir));
    if (!jar->isPersistent())
        return 3;
    for (int i = 0; i < kWrites; ++i) {
        // Each turn overwrites one key and adds a new one; the announcement needs both calls to
        // succeed.
        if (preferences->setString(QStringLiteral("zxr_user_session"), QStringLiteral("{\"idUser\":\"101\",\"n\":%1}").arg(i))
            && preferences->setInt(QStringLiteral("crash.pref.%1").arg(i), i))
            announce("pref", i);
        // Number 0 stores 1000 ms and number 7 stores 8000 ms, so no saved position is zero.
        if (positions.save(videoKey(i), std::chrono::milliseconds(1000 * (i + 1))))
            announce("pos", i);
        QNetworkCookie cookie(QStringLiteral("c%1").arg(i).toUtf8(), QByteArray::number(i));
        // A cookie without an expiry date lasts for the session only, so one meant to be kept
        // needs this.
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(15));
        jar->insertCookies({cookie}, site());
        jar->flush(); // the jar gathers changes for a while; this one counts as written now
        announce("cookie", i);
    }
    return 0;
}

struct Announced {
    QList<int> prefs, positions, cookies;
};

Announced parse(const QByteArray &output)
{
    Announced seen;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        // The empty text after the last line break is skipped here, as is any line without exactly
        // two parts.
        if (parts.size() != 2)
            continue;
        const int i = parts[1].toInt();
        if (parts[0] == "pref")
            seen.prefs << i;
        else if (parts[0] == "pos")
            seen.positions << i;
        else if (parts[0] == "cookie")
            seen.cookies << i;
    }
    return seen;
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

    // Runs the writer in `dir`, killing it after `killAfterMs` (never when negative).
    QByteArray runWriterProcess(const QString &dir, int killAfterMs, bool *killed)
    {
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without this the child would run the tests and start children of its own.
        env.insert(QString::fromLatin1(kWriterVariable), dir);
        writer.setProcessEnvironment(env);
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(QCoreApplication::applicationFilePath(), {});
        if (!writer.waitForStarted(10000))
            return {};
        *killed = false;
        // -1 skips the timed wait altogether; otherwise a child still running when the time is up
        // is killed.
        if (killAfterMs >= 0 && !writer.waitForFinished(killAfterMs)) {
            writer.kill(); // SIGKILL: no handler, no flush, no clean-up
            *killed = true;
        }
        writer.waitForFinished(60000);
        return writer.readAllStandardOutput();
    }

private slots:
    void killedWritersLoseNothingThatWasWritten()
    {
        // One run to its end gives the span in which to aim the kills.
        QTemporaryDir whole;
        bool killed = false;
        QElapsedTimer clock;
        clock.start();
        const Announced full = parse(runWriterProcess(whole.path(), -1, &killed));
        const int spanMs = int(clock.elapsed());
        // A whole run must announce all 100 writes of each kind, or the rounds below would check
        // less without failing.
        QCOMPARE(full.cookies.size(), kWrites);
        QCOMPARE(full.prefs.size(), kWrites);
        QCOMPARE(full.positions.size(), kWrites);

        auto *random = QRandomGenerator::global();
        int kills = 0, completedWrites = 0;
        const int rounds = 12;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir dir;
            // bounded(n) gives 0 to n - 1 and needs n above zero: a span of 900 ms gives 0 to 899.
            const int killAfter = random->bounded(std::max(1, spanMs));
            const Announced seen = parse(runWriterProcess(dir.path(), killAfter, &killed));
            kills += killed ? 1 : 0;
            completedWrites += seen.prefs.size() + seen.positions.size() + seen.cookies.size();

            // Every file loads, as it is, with nothing set aside as unusable.
            const auto preferences = runTask(PreferenceStore::load(preferencePath(dir.path())));
            QVERIFY2(!QFile::exists(preferencePath(dir.path()) + QStringLiteral(".corrupt")), "preference file was unusable");
            ProgressStore positions(preferences);
            const auto jar = WebCookieJar::createIn(cookieFolder(dir.path()));
            QVERIFY(jar->isPersistent());

            // Nothing announced as written is lost.
            for (int i : seen.prefs)
                QCOMPARE(preferences->getInt(QStringLiteral("crash.pref.%1").arg(i)), std::optional<qint64>(i));
            // The value is not compared: with 41 announced last, the file may already hold 42,
            // written but not yet announced.
            if (!seen.prefs.isEmpty())
                QVERIFY(preferences->getString(QStringLiteral("zxr_user_session")).has_value());
            for (int i : seen.positions)
                QCOMPARE(positions.load(videoKey(i)), std::optional<std::chrono::milliseconds>(1000 * (i + 1)));
            const QList<QNetworkCookie> cookies = jar->cookiesFor(site());
            for (int i : seen.cookies) {
                const QByteArray name = QStringLiteral("c%1").arg(i).toUtf8();
                QVERIFY2(std::any_of(cookies.begin(), cookies.end(), [&](const QNetworkCookie &c) { return c.name() == name; }),
                         name.constData());
            }

            // Files with session data are the owner's alone, and so are their folders.
            for (const QString &file : {preferencePath(dir.path()), jar->filePath()}) {
                // A kill before the first write leaves no file to look at.
                if (!QFile::exists(file))
                    continue;
                // 0x0077 covers the group bits (0x0070) and the others' bits (0x0007). A file
                // readable by everyone has 0x0044 there and fails; an owner-only file leaves zero.
                QCOMPARE(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions());
                QCOMPARE(QFileInfo(file).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
            for (const QString &folder : {dir.path() + QStringLiteral("/data"), cookieFolder(dir.path())}) {
                if (!QFileInfo::exists(folder))
                    continue;
                QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
            }
        }
        qInfo("%d rounds over a %d ms span, %d killed mid-run, %d completed writes checked", rounds, spanMs, kills,
              completedWrites);
        // With 12 rounds, at least 7 must end in a kill.
        QVERIFY(kills > rounds / 2); // the kills did land while writing
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Returning before the test runner starts keeps its report out of the announced lines.
    if (qEnvironmentVariableIsSet(kWriterVariable))
        return runWriter(qEnvironmentVariable(kWriterVariable));
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_safety.moc"
