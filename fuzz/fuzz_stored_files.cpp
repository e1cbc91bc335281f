// The readers of the app's own files, fed whatever a damaged or foreign file may hold: the
// preference file and the web cookie jar. Whatever a reader accepts must survive the next write:
// every value it loaded is there again when the file written after it is read back.

#include "fuzz_support.h"

#include "backend/web_cookie_jar.h"
#include "platform/preference_store.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

QTemporaryDir &scratch()
{
    // On a memory file system where there is one: every input is written and read several times.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zxr-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/zxr-fuzz-XXXXXX"));
    fuzz::require(dir.isValid(), "scratch folder");
    return dir;
}

void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file");
    file.write(reinterpret_cast<const char *>(data), qint64(size));
}

std::shared_ptr<PreferenceStore> loadPreferences(const QString &path)
{
    try {
        return QCoro::waitFor(PreferenceStore::load(path));
    } catch (const std::exception &e) {
        // Only an unreadable file may fail the load, and the scratch file is always readable.
        std::fprintf(stderr, "load failed: %s\n", e.what());
        std::abort();
    }
}

QVariant typedValue(const PreferenceStore &store, const QString &key)
{
    if (const auto v = store.getString(key))
        return *v;
    if (const auto v = store.getBool(key))
        return *v;
    if (const auto v = store.getInt(key))
        return *v;
    if (const auto v = store.getStringList(key))
        return *v;
    fuzz::require(false, "a loaded key of no known type");
    return {};
}

void readPreferences(const uint8_t *data, size_t size)
{
    const QString path = scratch().filePath(QStringLiteral("preferences.json"));
    writeFile(path, data, size);
    const std::shared_ptr<PreferenceStore> loaded = loadPreferences(path);
    const QStringList keys = loaded->keys();
    if (keys.isEmpty())
        return;
    // A write of another key rewrites the whole file from what was loaded.
    fuzz::require(loaded->setBool(QStringLiteral("zxr.fuzz.marker"), true), "preference write");
    const std::shared_ptr<PreferenceStore> reloaded = loadPreferences(path);
    for (const QString &key : keys) {
        if (key == QLatin1String("zxr.fuzz.marker"))
            continue;
        fuzz::require(typedValue(*reloaded, key) == typedValue(*loaded, key), "preference lost by a rewrite");
    }
    fuzz::require(reloaded->getBool(QStringLiteral("zxr.fuzz.marker")) == true, "written preference missing");
}

QList<QNetworkCookie> sorted(QList<QNetworkCookie> cookies)
{
    std::sort(cookies.begin(), cookies.end(), [](const QNetworkCookie &a, const QNetworkCookie &b) {
        return a.toRawForm() < b.toRawForm();
    });
    return cookies;
}

void readCookieJar(const uint8_t *data, size_t size)
{
    const QString folder = scratch().filePath(QStringLiteral("cookies"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/cookies.json");
    writeFile(path, data, size);
    static const QList<QUrl> sites = {QUrl(QStringLiteral("https://zxrstudy.example/khoa-hoc/KH01")),
                                      QUrl(QStringLiteral("http://127.0.0.1:18480/"))};
    QList<QList<QNetworkCookie>> before;
    {
        const std::shared_ptr<WebCookieJar> jar = WebCookieJar::createIn(folder);
        fuzz::require(jar->isPersistent(), "cookie jar in memory");
        for (const QUrl &site : sites)
            before.append(sorted(jar->cookiesFor(site)));
        if (std::all_of(before.begin(), before.end(), [](const auto &list) { return list.isEmpty(); }))
            return;
        QNetworkCookie marker("zxrfuzz", "1");
        jar->insertCookies({marker}, QUrl(QStringLiteral("http://marker.invalid/")));
    }
    const std::shared_ptr<WebCookieJar> reloaded = WebCookieJar::createIn(folder);
    for (qsizetype i = 0; i < sites.size(); ++i)
        fuzz::require(sorted(reloaded->cookiesFor(sites[i])) == before[i], "cookie lost by a rewrite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readPreferences(data, size);
    readCookieJar(data, size);
    return 0;
}
