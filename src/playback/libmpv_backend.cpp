#include "libmpv_backend.h"

#include "backend/user_messages.h"
#include "video_controller_error.h"

#include <mpv/client.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic_bool g_initialized = false;

void printBanner(const QString &reason)
{
    const QByteArray text = reason.toLocal8Bit();
    std::fprintf(stderr,
                 "\n"
                 "==============================================================\n"
                 " ZXR Study: the video player (libmpv) could not be started.\n"
                 " %s\n"
                 " Install libmpv (Debian: apt install libmpv2) or rebuild the\n"
                 " desktop application with its video component.\n"
                 "==============================================================\n\n",
                 text.constData());
    std::fflush(stderr);
}

} // namespace

QString libmpvNotInitializedText(const QString &detail)
{
    // The classifier recognises "<backend name> not initialized" as an unsupported player.
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(kLibmpvBackendName), QLatin1String(kNotInitializedMarker), detail);
}

bool isLibmpvBackendInitialized()
{
    return g_initialized;
}

void initializeLibmpvBackend()
{
    if (g_initialized)
        return;
    // The library we were built against must be the one loaded: its major version fixes the ABI.
    const unsigned long loaded = mpv_client_api_version();
    if ((loaded >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        const QString reason = libmpvNotInitializedText(
            QStringLiteral("libmpv client API %1.%2 found, %3.x needed")
                .arg(loaded >> 16).arg(loaded & 0xffff).arg(MPV_CLIENT_API_VERSION >> 16));
        printBanner(reason);
        throw VideoUnsupportedError(reason);
    }
    // A core that cannot even be created (out of memory, broken install) fails here, not later.
    mpv_handle *probe = mpv_create();
    if (!probe) {
        const QString reason = libmpvNotInitializedText(QStringLiteral("mpv_create failed"));
        printBanner(reason);
        throw VideoUnsupportedError(reason);
    }
    mpv_destroy(probe);
    g_initialized = true;
}
