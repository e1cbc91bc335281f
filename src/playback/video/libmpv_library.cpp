/*
 * Loads libmpv at run time and fills the function table that libmpv() hands out. The first open()
 * runs load() and stores its answer in g_outcome; later calls return that stored answer.
 * setFileName() therefore has to come before it, and libmpv() is useful only after open() has
 * returned an empty string.
 */
#include "playback/video/libmpv_library.h"

#include "playback/video/libmpv_api.h"

#include <QLibrary>
#include <QMutex>

#include <optional>

namespace {

// Guards g_fileName and g_outcome, and the write to g_api inside load(). libmpv() reads g_api
// without it, which relies on callers waiting for a successful open(), after which the table no
// longer changes.
QMutex g_mutex;
LibmpvApi g_api;
QString g_fileName;
// Unset means not tried yet, an empty string means open, other text is the failure.
std::optional<QString> g_outcome; // set by the first open()

// F is deduced from the slot, so the cast follows the field's type; nothing checks that the name
// belongs to that field.
template<class F>
bool take(QLibrary &library, const char *name, F &slot)
{
    slot = reinterpret_cast<F>(library.resolve(name));
    return slot != nullptr;
}

QString load()
{
    // Kept for the life of the process: libmpv's threads and callbacks point into it.
    static QLibrary library;
    library.setFileName(g_fileName.isEmpty() ? LibmpvLibrary::defaultFileName() : g_fileName);
    if (!library.load())
        return library.errorString();
    // Filled locally so that g_api keeps its null pointers unless every check below passes.
    LibmpvApi api;
    const bool complete = take(library, "mpv_client_api_version", api.client_api_version)
        && take(library, "mpv_error_string", api.error_string) && take(library, "mpv_free", api.free)
        && take(library, "mpv_create", api.create) && take(library, "mpv_initialize", api.initialize)
        && take(library, "mpv_destroy", api.destroy) && take(library, "mpv_terminate_destroy", api.terminate_destroy)
        && take(library, "mpv_set_option_string", api.set_option_string) && take(library, "mpv_command", api.command)
        && take(library, "mpv_set_property", api.set_property)
        && take(library, "mpv_set_property_string", api.set_property_string)
        && take(library, "mpv_get_property", api.get_property)
        && take(library, "mpv_get_property_string", api.get_property_string)
        && take(library, "mpv_observe_property", api.observe_property)
        && take(library, "mpv_unobserve_property", api.unobserve_property)
        && take(library, "mpv_request_log_messages", api.request_log_messages)
        && take(library, "mpv_wait_event", api.wait_event)
        && take(library, "mpv_set_wakeup_callback", api.set_wakeup_callback)
        && take(library, "mpv_render_context_create", api.render_context_create)
        && take(library, "mpv_render_context_set_update_callback", api.render_context_set_update_callback)
        && take(library, "mpv_render_context_update", api.render_context_update)
        && take(library, "mpv_render_context_render", api.render_context_render)
        && take(library, "mpv_render_context_free", api.render_context_free);
    if (!complete)
        return QStringLiteral("%1 lacks a function of the libmpv client API").arg(library.fileName());
    // The major version fixes the ABI this program was compiled against.
    const unsigned long loaded = api.client_api_version();
    // The major version sits above the low 16 bits: 0x20003 reads as 2.3. A differing minor
    // version is accepted.
    if ((loaded >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        return QStringLiteral("libmpv client API %1.%2 found, %3.x needed")
            .arg(loaded >> 16).arg(loaded & 0xffff).arg(MPV_CLIENT_API_VERSION >> 16);
    }
    g_api = api;
    return {};
}

} // namespace

const LibmpvApi &libmpv()
{
    return g_api;
}

namespace LibmpvLibrary {

QString defaultFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("libmpv-%1.dll").arg(MPV_CLIENT_API_VERSION >> 16);
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libmpv.%1.dylib").arg(MPV_CLIENT_API_VERSION >> 16);
#else
    return QStringLiteral("libmpv.so.%1").arg(MPV_CLIENT_API_VERSION >> 16);
#endif
}

// Once open() has run, a new name is silently ignored.
void setFileName(const QString &fileName)
{
    QMutexLocker lock(&g_mutex);
    if (!g_outcome)
        g_fileName = fileName;
}

QString open()
{
    QMutexLocker lock(&g_mutex);
    // Loading happens under the lock, so a concurrent caller waits for the result. A failure is
    // kept too and never retried.
    if (!g_outcome)
        g_outcome = load();
    return *g_outcome;
}

bool isOpen()
{
    // Only looks at the stored outcome; it does not trigger a load.
    QMutexLocker lock(&g_mutex);
    return g_outcome && g_outcome->isEmpty();
}

} // namespace LibmpvLibrary
