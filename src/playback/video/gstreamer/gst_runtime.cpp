#include "gst_runtime.h"

#include "backend/user_messages.h"
#include "stream_header_source.h"

#include <QLoggingCategory>
#include <gst/gst.h>
#include <thread>

Q_LOGGING_CATEGORY(lcGstRuntime, "zxr.playback.gstreamer")

namespace {

struct RequiredElement
{
    const char *name;
    const char *package;
};

// Decoders are not listed: which ones a stream needs shows only while it plays, and a missing
// one is reported then (missing-plugin message).
constexpr RequiredElement kRequired[] = {
    {"playbin", "gstreamer1.0-plugins-base"},
    {"appsink", "gstreamer1.0-plugins-base"},
    {"videoconvert", "gstreamer1.0-plugins-base"},
    {"hlsdemux", "gstreamer1.0-plugins-bad"},
    {"tsdemux", "gstreamer1.0-plugins-bad"},
};

// The plug-ins a lesson stream needs, from the playlist to the picture. Loading them takes about
// 140 ms, which the first open would otherwise wait for; loaded ahead, on a thread of their own,
// they are ready by the time the player page has run its checks and opens the stream.
constexpr const char *kStreamPlugins[] = {
    "coreelements", "playback", "typefindfunctions", "hls", "adaptivedemux2", "mpegtsdemux", "videoparsersbad",
    "audioparsers", "libav", "videoconvertscale", "audioconvert", "audioresample", "audiofx", "app",
};

class PluginPreload
{
public:
    PluginPreload()
        : m_thread([] {
              for (const char *name : kStreamPlugins) {
                  // A missing one is reported by the element check, or when the stream needs it.
                  if (GstPlugin *plugin = gst_plugin_load_by_name(name))
                      gst_object_unref(plugin);
              }
          })
    {
    }
    // At exit, a load still running is waited for rather than cut off.
    ~PluginPreload() { m_thread.join(); }

private:
    std::thread m_thread;
};

QString startGst()
{
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        const QString text = QString::fromUtf8(error ? error->message : "unknown reason");
        g_clear_error(&error);
        return text;
    }
    registerStreamHeaderSource();
    static PluginPreload preload;
    return {};
}

} // namespace

QString prepareGstRuntime()
{
    static const QString startFailure = startGst();
    if (!startFailure.isEmpty()) {
        const QString text = QStringLiteral("%1: GStreamer could not start: %2").arg(QLatin1String(kMissingPluginMarker), startFailure);
        qCWarning(lcGstRuntime).noquote() << "PlatformVideoController:" << text;
        return text;
    }
    for (const RequiredElement &element : kRequired) {
        GstPluginFeature *feature = gst_registry_find_feature(gst_registry_get(), element.name, GST_TYPE_ELEMENT_FACTORY);
        if (feature) {
            gst_object_unref(feature);
            continue;
        }
        const QString text = QStringLiteral("%1: GStreamer element %2 is missing (Debian package %3)")
                                 .arg(QLatin1String(kMissingPluginMarker), QLatin1String(element.name), QLatin1String(element.package));
        qCWarning(lcGstRuntime).noquote() << "PlatformVideoController:" << text;
        return text;
    }
    return {};
}
