/*
 * Reports whether libmpv can play in this process, and why not. initializeLibmpvBackend() merely
 * raises a flag, while openLibmpvBackend() asks LibmpvLibrary for the real answer and wraps a
 * failure's reason in the marker texts that error classification looks for. An empty string means
 * success throughout.
 */
#include "playback/video/libmpv_backend.h"

#include "backend/user_messages.h"
#include "playback/video/libmpv_library.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic_bool g_initialized = false;

void printBanner(const QString &reason)
{
    // Held in a variable because constData() points into it until fprintf has run.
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
    g_initialized = true;
}

QString openLibmpvBackend()
{
    const QString failure = LibmpvLibrary::open();
    if (failure.isEmpty())
        return {};
    // A missing or broken library is a missing native plug-in: the student sees the
    // unsupported-player message, and nothing retries.
    const QString text = QStringLiteral("%1: %2").arg(QLatin1String(kMissingPluginMarker), libmpvNotInitializedText(failure));
    // exchange() returns the old value, so of several failing calls, even simultaneous ones, one
    // prints the banner; each still gets the text back.
    static std::atomic_bool printed = false;
    if (!printed.exchange(true))
        printBanner(text);
    return text;
}
