#include "gst_runtime.h"

#include "backend/user_messages.h"
#include "stream_header_source.h"

#include <QLoggingCategory>
#include <gst/gst.h>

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

QString startGst()
{
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        const QString text = QString::fromUtf8(error ? error->message : "unknown reason");
        g_clear_error(&error);
        return text;
    }
    registerStreamHeaderSource();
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
