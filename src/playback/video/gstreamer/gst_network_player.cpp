#include "gst_network_player.h"

#include "backend/user_messages.h"
#include "gst_frame_feed.h"
#include "gst_runtime.h"
#include "playback/video/condition_wait.h"
#include "playback/video/video_controller_error.h"
#include "playback/video/video_text_format.h"
#include "stream_header_source.h"

#include <QLoggingCategory>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/missing-plugins.h>

#include <memory>

Q_LOGGING_CATEGORY(lcGstPlayer, "zxr.playback.gstreamer")

using namespace std::chrono;

namespace {

milliseconds toMillis(gint64 nanoseconds)
{
    return nanoseconds > 0 ? duration_cast<milliseconds>(nanoseconds * 1ns) : 0ms;
}

QString describe(const QString &text)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(kPlatformPlayerErrorName), text);
}

} // namespace

GstNetworkPlayer::GstNetworkPlayer(const QUrl &url, const StreamHeaders &headers, GstFrameFeed *frames,
                                   Options options, QObject *parent)
    : QObject(parent), m_frames(frames), m_options(std::move(options))
{
    m_positionTimer.setInterval(m_options.positionInterval);
    connect(&m_positionTimer, &QTimer::timeout, this, &GstNetworkPlayer::readPosition);

    m_pipeline = gst_element_factory_make("playbin", nullptr);
    if (!m_pipeline)
        return;
    gst_object_ref_sink(m_pipeline);
    setStreamHeaders(m_pipeline, headers);
    const QByteArray uri = url.toString(QUrl::FullyEncoded).toUtf8();
    g_object_set(m_pipeline, "uri", uri.constData(), nullptr);
    if (GstElement *sink = m_frames->createSink()) {
        m_videoSink = GST_ELEMENT(gst_object_ref_sink(sink));
        g_object_set(m_pipeline, "video-sink", sink, nullptr);
    }
    if (!m_options.audioSink.isEmpty()) {
        if (GstElement *audio = gst_element_factory_make(m_options.audioSink.constData(), nullptr)) {
            if (g_object_class_find_property(G_OBJECT_GET_CLASS(audio), "sync"))
                g_object_set(audio, "sync", TRUE, nullptr);
            g_object_set(m_pipeline, "audio-sink", audio, nullptr);
        }
    }
    // Keeps the pitch when the speed changes.
    if (GstElement *tempo = gst_element_factory_make("scaletempo", nullptr))
        g_object_set(m_pipeline, "audio-filter", tempo, nullptr);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

GstNetworkPlayer::~GstNetworkPlayer()
{
    dispose();
}

void GstNetworkPlayer::dispose()
{
    for (ConditionWait *wait : std::as_const(m_waits))
        wait->abort();
    m_waits.clear();
    m_positionTimer.stop();
    if (!m_pipeline)
        return;
    // Joins the streaming threads, so nothing calls back into us or the frame feed afterwards.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
    if (m_videoSink) {
        gst_object_unref(m_videoSink);
        m_videoSink = nullptr;
    }
    m_value.playing = false;
}

QCoro::Task<ConditionWait::Outcome> GstNetworkPlayer::awaitTracked(ConditionWait &wait)
{
    QPointer<GstNetworkPlayer> self(this);
    m_waits.append(&wait);
    const auto outcome = co_await wait.wait();
    if (!self)
        co_return ConditionWait::Outcome::aborted;
    m_waits.removeOne(&wait);
    co_return outcome;
}

QCoro::Task<> GstNetworkPlayer::initialize(milliseconds limit)
{
    if (!m_pipeline)
        throw VideoUnsupportedError(describe(QStringLiteral("%1: GStreamer element playbin is missing").arg(QLatin1String(kMissingPluginMarker))));
    ConditionWait wait([this] { return !m_failure.isEmpty() || (m_prerolled && m_value.duration > 0ms); }, limit);
    wait.watch(this, &GstNetworkPlayer::valueChanged);
    if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE && m_failure.isEmpty())
        m_failure = describe(QStringLiteral("the stream could not be opened"));
    const auto outcome = co_await awaitTracked(wait);
    if (outcome == ConditionWait::Outcome::aborted)
        throw VideoStateError(QStringLiteral("Video controller is already disposed."));
    if (!m_failure.isEmpty())
        throw VideoStateError(m_failure);
    if (outcome == ConditionWait::Outcome::timedOut) {
        // The same words as the libmpv backend's readiness limit.
        throw VideoTimeoutError(QStringLiteral("Video output did not render its first frame within %1.")
                                    .arg(formatVideoDuration(duration_cast<microseconds>(limit))));
    }
}

void GstNetworkPlayer::play()
{
    if (!m_pipeline)
        return;
    if (m_ended) {
        // At the end the picture stays; playing again starts over, as a player's play button does.
        m_ended = false;
        seek(0ms);
    }
    m_wantPlaying = true;
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

void GstNetworkPlayer::pause()
{
    if (!m_pipeline)
        return;
    m_wantPlaying = false;
    gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    // Paused as soon as asked: the pipeline confirms only once it has a picture again, which a
    // refused or stalled stream never brings.
    if (m_value.playing) {
        setPlaying(false);
        publish();
    }
}

bool GstNetworkPlayer::seek(milliseconds target)
{
    if (!m_pipeline)
        return false;
    m_ended = false;
    ++m_seekGeneration;
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (!gst_element_seek(m_pipeline, m_rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                          duration_cast<nanoseconds>(target).count(), GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE)) {
        qCDebug(lcGstPlayer).noquote() << "GstNetworkPlayer: seek to" << target.count() << "ms refused";
        return false;
    }
    // A flushing seek ends with the pipeline prerolled again (async-done).
    ++m_seeksPending;
    return true;
}

QCoro::Task<milliseconds> GstNetworkPlayer::seekTo(milliseconds target, milliseconds limit)
{
    if (seek(target)) {
        ConditionWait wait([this] { return m_seeksPending == 0 || !m_pipeline; }, limit);
        wait.watch(this, &GstNetworkPlayer::valueChanged);
        const auto outcome = co_await awaitTracked(wait);
        if (outcome == ConditionWait::Outcome::aborted)
            throw VideoStateError(QStringLiteral("Video controller is already disposed."));
    }
    readPosition();
    co_return m_value.position;
}

void GstNetworkPlayer::setRate(double rate)
{
    if (rate == m_rate || !m_pipeline)
        return;
    m_rate = rate;
    if (!m_prerolled)
        return; // the first seek or play carries it
    gint64 now = 0;
    if (!gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &now))
        now = 0;
    ++m_seekGeneration;
    gst_element_seek(m_pipeline, m_rate, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, now, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
}

void GstNetworkPlayer::setVolume(double gain)
{
    if (m_pipeline)
        g_object_set(m_pipeline, "volume", gain, nullptr);
}

// --- bus messages ----------------------------------------------------------------------------

// On whichever thread posted the message: hand the few that matter to the UI thread. A player
// deleted meanwhile never sees them (the player is the call's context object).
GstBusSyncReply GstNetworkPlayer::onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *player = static_cast<GstNetworkPlayer *>(data);
    if (answerStreamHeadersRequest(player->m_pipeline, message))
        return GST_BUS_DROP;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_STATE_CHANGED:
    case GST_MESSAGE_DURATION_CHANGED:
    case GST_MESSAGE_ELEMENT: {
        std::shared_ptr<GstMessage> held(gst_message_ref(message), gst_message_unref);
        const int generation = player->m_seekGeneration.load();
        QMetaObject::invokeMethod(player, [player, held, generation] { player->handleMessage(held.get(), generation); },
                                  Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return GST_BUS_DROP;
}

void GstNetworkPlayer::handleMessage(GstMessage *message, int seekGeneration)
{
    if (!m_pipeline)
        return;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
        handleError(message);
        break;
    case GST_MESSAGE_EOS:
        // The end of what was playing before a seek: posted before the latest seek, or before
        // that seek has finished (the bus keeps the order, so it came ahead of the seek's
        // async-done), or held back by the pipeline and posted once it plays again.
        if (seekGeneration != m_seekGeneration.load() || m_seeksPending > 0)
            break;
        if (!videoSinkAtEnd()) {
            qCDebug(lcGstPlayer) << "GstNetworkPlayer: end of stream from before the last seek dropped";
            break;
        }
        // Like the libmpv backend, the last picture stays and the player pauses at the end.
        m_ended = true;
        m_wantPlaying = false;
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
        m_value.position = m_value.duration;
        setPlaying(false);
        publish();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        m_prerolled = true;
        m_seeksPending = 0;
        readDuration();
        readPosition();
        publish();
        break;
    case GST_MESSAGE_DURATION_CHANGED:
        readDuration();
        publish();
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_pipeline)) {
            GstState state = GST_STATE_NULL;
            gst_message_parse_state_changed(message, nullptr, &state, nullptr);
            setPlaying(state == GST_STATE_PLAYING && m_wantPlaying && !m_ended);
            publish();
        }
        break;
    case GST_MESSAGE_ELEMENT:
        if (gst_is_missing_plugin_message(message)) {
            gchar *what = gst_missing_plugin_message_get_description(message);
            const QString text = describe(QStringLiteral("%1: GStreamer plug-in missing: %2")
                                              .arg(QLatin1String(kMissingPluginMarker), QString::fromUtf8(what)));
            g_free(what);
            qCWarning(lcGstPlayer).noquote() << "PlatformVideoController:" << text;
            if (m_failure.isEmpty())
                m_failure = text;
            publish(text);
        }
        break;
    default:
        break;
    }
}

void GstNetworkPlayer::handleError(GstMessage *message)
{
    GError *error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    QString text = QString::fromUtf8(error ? error->message : "unknown error");
    g_clear_error(&error);
    // The HTTP source gives the status in the error's details: the status is what the player
    // acts on.
    const GstStructure *details = nullptr;
    gst_message_parse_error_details(message, &details);
    if (guint status = 0; details && gst_structure_get_uint(details, "http-status-code", &status))
        text += QStringLiteral(" (HTTP %1)").arg(status);
    const QString described = describe(text);
    if (m_failure.isEmpty())
        m_failure = described;
    setPlaying(false);
    publish(described);
}

// A sink that reached the end before a seek's flush keeps its end-of-stream message in the
// pipeline while the seek is prerolling, and the pipeline posts that message as soon as it
// plays again, with nothing in it to tell it from a real end (it even carries the first
// segment's sequence number). The flush clears the picture sink's own end flag, so the
// end is real only while that flag is set.
bool GstNetworkPlayer::videoSinkAtEnd() const
{
    return !m_videoSink || gst_app_sink_is_eos(GST_APP_SINK(m_videoSink));
}

void GstNetworkPlayer::readPosition()
{
    gint64 now = 0;
    if (!m_pipeline || !gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &now))
        return;
    const milliseconds position = toMillis(now);
    if (position != m_value.position) {
        m_value.position = position;
        publish();
    }
}

void GstNetworkPlayer::readDuration()
{
    gint64 length = 0;
    if (m_pipeline && gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &length))
        m_value.duration = toMillis(length);
}

void GstNetworkPlayer::setPlaying(bool playing)
{
    m_value.playing = playing;
    if (playing)
        m_positionTimer.start();
    else
        m_positionTimer.stop();
}

void GstNetworkPlayer::publish(const QString &error)
{
    Value value = m_value;
    value.errorDescription = error;
    emit valueChanged(value);
}
