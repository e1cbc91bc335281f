#include "playback/video/libmpv_video_controller.h"

#include "playback/video/relay/media_relay.h"

#include "playback/video/condition_wait.h"
#include "playback/video/extra_volume_multiplier.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/mpv_core.h"
#include "playback/video/mpv_properties.h"
#include "playback/video/stream_header_check.h"
#include "playback/video/video_controller_error.h"
#include "playback/video/video_text_format.h"
#include "playback/video/volume_mapping.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>
#include "playback/video/libmpv_api.h"

#include <cmath>

Q_LOGGING_CATEGORY(lcLibmpv, "zxr.playback.libmpv")

using namespace std::chrono;

namespace {

milliseconds secondsToMillis(double seconds)
{
    return milliseconds(qint64(std::llround(seconds * 1e3)));
}

} // namespace

LibmpvVideoController::Options LibmpvVideoController::configuredOptions()
{
    Options options;
    options.extraVolumeMultiplier = configuredExtraVolumeMultiplier();
    return options;
}

LibmpvVideoController::LibmpvVideoController(QObject *parent) : LibmpvVideoController(configuredOptions(), parent) {}

LibmpvVideoController::LibmpvVideoController(Options options, QObject *parent)
    : AdaptiveVideoController(parent), m_options(std::move(options)), m_relay(std::make_unique<MediaRelay>())
{
    if (!isLibmpvBackendInitialized()) {
        m_startFailure = libmpvNotInitializedText(QStringLiteral("initializeLibmpvBackend() was not called"));
        return;
    }
    // The first player opens libmpv; a machine without it gets a player that says so.
    if (const QString failure = openLibmpvBackend(); !failure.isEmpty()) {
        m_startFailure = failure;
        return;
    }
    const QByteArray vo = m_options.videoOutput.isEmpty() ? QByteArray("libmpv") : m_options.videoOutput;
    try {
        m_core = MpvCore::create({
            {MpvName::kVideoOutput, vo.constData()},
            {MpvName::kYtdl, "no"},
            {MpvName::kConfig, "no"},
            {MpvName::kLoadScripts, "no"},
            {MpvName::kInputDefaultBindings, "no"},
            {MpvName::kKeepOpen, "yes"},
            {MpvName::kIdle, "yes"},
            // Straight to the relay on loopback, whatever http_proxy says: the relay itself goes
            // through the proxy.
            {MpvName::kStreamLavfOptions, "http_proxy="},
            {MpvName::kDemuxerLavfOptions, "http_proxy="},
        });
        if (!m_options.audioOutput.isEmpty())
            libmpv().set_property_string(handle(), MpvName::kAudioOutput, m_options.audioOutput.constData());
    } catch (const std::exception &e) {
        m_startFailure = errorText(e);
        qCWarning(lcLibmpv).noquote() << "LibmpvVideoController:" << m_startFailure;
        return;
    }
    m_runsOnLibmpv = true;
    mpv_handle *h = handle();
    libmpv().observe_property(h, quint64(MpvObserved::duration), MpvName::kDuration, MPV_FORMAT_DOUBLE);
    libmpv().observe_property(h, quint64(MpvObserved::timePos), MpvName::kTimePos, MPV_FORMAT_DOUBLE);
    libmpv().observe_property(h, quint64(MpvObserved::pause), MpvName::kPause, MPV_FORMAT_FLAG);
    libmpv().observe_property(h, quint64(MpvObserved::idleActive), MpvName::kIdleActive, MPV_FORMAT_FLAG);
    // HTTP failures of the stream arrive as warnings from ffmpeg; the rest of the warnings are dropped.
    libmpv().request_log_messages(h, "warn");
    libmpv().set_wakeup_callback(h, wakeUp, this);
}

LibmpvVideoController::~LibmpvVideoController()
{
    dispose();
}

// --- state checks and libmpv access ---------------------------------------------------------

void LibmpvVideoController::ensureUsable() const
{
    if (isDisposed())
        throwDisposed();
    if (!m_core)
        throw VideoUnsupportedError(m_startFailure);
}

mpv_handle *LibmpvVideoController::handle() const
{
    return m_core ? m_core->handle() : nullptr;
}

// --- events from libmpv -----------------------------------------------------------------------

// Called on one of libmpv's threads: only queue one drain on the UI thread.
void LibmpvVideoController::wakeUp(void *context)
{
    auto *controller = static_cast<LibmpvVideoController *>(context);
    if (!controller->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(controller, &LibmpvVideoController::drainEvents, Qt::QueuedConnection);
}

void LibmpvVideoController::drainEvents()
{
    m_drainQueued = false;
    while (!isDisposed() && m_core) {
        mpv_event *event = libmpv().wait_event(handle(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE:
            handlePropertyChange(event->reply_userdata, event->data);
            break;
        case MPV_EVENT_LOG_MESSAGE:
            handleLogMessage(event->data);
            break;
        case MPV_EVENT_SEEK:
            // Our seek has begun: the restart that follows is its own, not a late one of the
            // open's first start still in the queue.
            if (m_seeking)
                m_seekStarted = true;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // While libmpv seeks, time-pos already reads as the target; only after the restart
            // does it tell where the picture really is.
            if (m_seeking && m_seekStarted) {
                m_seeking = false;
                m_seekStarted = false;
                double seconds = 0.0;
                if (libmpv().get_property(handle(), MpvName::kTimePos, MPV_FORMAT_DOUBLE, &seconds) >= 0 && std::isfinite(seconds))
                    m_positionSeconds = std::max(0.0, seconds);
                emit positionChanged(position().count());
            }
            break;
        case MPV_EVENT_START_FILE:
            // Observations made before this belong to the media an open() replaced.
            m_loadPending = false;
            break;
        case MPV_EVENT_END_FILE: {
            // A refused or broken stream ends at once: the open waiting for it need not wait out
            // its time limit. Ends of the media an open() replaced come before its START_FILE.
            const auto *end = static_cast<const mpv_event_end_file *>(event->data);
            if (!m_loadPending && end && end->reason == MPV_END_FILE_REASON_ERROR && m_loadFailure.isEmpty()) {
                m_loadFailure = QStringLiteral("libmpv could not load the video stream: %1.")
                                    .arg(QLatin1String(libmpv().error_string(end->error)));
                emit loadFailed();
            }
            break;
        }
        default:
            break;
        }
    }
}

void LibmpvVideoController::handlePropertyChange(quint64 id, const void *data)
{
    const auto *property = static_cast<const mpv_event_property *>(data);
    const bool hasDouble = property->format == MPV_FORMAT_DOUBLE && property->data;
    const bool hasFlag = property->format == MPV_FORMAT_FLAG && property->data;
    const double number = hasDouble ? *static_cast<double *>(property->data) : 0.0;
    const bool flag = hasFlag ? *static_cast<int *>(property->data) != 0 : false;

    switch (MpvObserved(id)) {
    case MpvObserved::duration: {
        const double seconds = (m_loadPending || !std::isfinite(number)) ? 0.0 : std::max(0.0, number);
        if (seconds != m_durationSeconds) {
            m_durationSeconds = seconds;
            emit durationChanged(duration().count());
        }
        break;
    }
    case MpvObserved::timePos:
        if (!m_loadPending && hasDouble && std::isfinite(number)) {
            m_positionSeconds = std::max(0.0, number);
            emit positionChanged(position().count());
        }
        break;
    case MpvObserved::pause:
        m_paused = flag;
        break;
    case MpvObserved::idleActive:
        m_idle = flag;
        break;
    default:
        break;
    }
    const bool playing = !m_paused && !m_idle;
    if (playing != m_playing) {
        m_playing = playing;
        emit playingChanged(playing);
    }
}

void LibmpvVideoController::handleLogMessage(const void *data)
{
    const auto *message = static_cast<const mpv_event_log_message *>(data);
    const QString text = QString::fromUtf8(message->text).trimmed();
    const QString prefix = QString::fromUtf8(message->prefix);
    const bool isError = message->log_level <= MPV_LOG_LEVEL_ERROR;
    if (!isError && !text.contains(QLatin1String("http error"), Qt::CaseInsensitive))
        return;
    publishError(prefix.isEmpty() || prefix == QLatin1String("cplayer") ? text : prefix + QStringLiteral(": ") + text);
}

// --- operations ---------------------------------------------------------------------------------

QCoro::Task<> LibmpvVideoController::open(QUrl url, StreamHeaders headers, bool autoplay)
{
    ensureUsable();
    QPointer<LibmpvVideoController> self(this);
    setReady(false);
    m_core->command({MpvName::kStop});
    if (m_speed != 1.0) {
        m_speed = 1.0;
        emit speedChanged(m_speed);
    }
    try {
        // Only observations after the new file starts count, so a stale duration cannot end the wait.
        m_loadPending = true;
        m_loadFailure.clear();
        m_durationSeconds = 0.0;
        m_positionSeconds = 0.0;
        emit durationChanged(0);

        checkStreamHeaders(headers);
        // libmpv adds no headers of its own: the relay gives each request what its address is due.
        const QUrl relayed = m_relay->route(url, headers);
        m_core->setFlag(MpvName::kPause, !autoplay);
        // One limit for the whole wait: the render context (OpenGL path) and then the duration.
        QElapsedTimer clock;
        clock.start();
        co_await waitForRenderContext(m_options.readyLimit);
        if (!self || isDisposed())
            throwDisposed();
        const QByteArray target = relayed.toString(QUrl::FullyEncoded).toUtf8();
        m_core->command({MpvName::kLoadFile, target.constData()});

        co_await waitForDuration(std::max(milliseconds(0), m_options.readyLimit - milliseconds(clock.elapsed())));
        if (!self || isDisposed())
            throwDisposed();
        m_core->setDouble(MpvName::kSpeed, 1.0);
        applyVolume(m_volume, m_extraVolume);
        setReady(true);
    } catch (const std::exception &e) {
        if (self) {
            setReady(false);
            publishError(errorText(e));
        }
        throw;
    }
}

// Waits with the wait listed, so dispose() can abort it; a dispose or destruction meanwhile ends
// the wait with the disposed failure. True when the wait timed out.
QCoro::Task<bool> LibmpvVideoController::awaitTracked(ConditionWait &wait)
{
    QPointer<LibmpvVideoController> self(this);
    m_waits.append(&wait);
    const auto outcome = co_await wait.wait();
    if (self)
        m_waits.removeOne(&wait);
    if (!self || outcome == ConditionWait::Outcome::aborted)
        throwDisposed();
    co_return outcome == ConditionWait::Outcome::timedOut;
}

// libmpv gives up the video track of a file loaded before its render context exists; the
// OpenGL one is made on the scene-graph thread with the item's first frame, so wait for it. A
// context that never comes would leave sound without a picture: that open fails.
QCoro::Task<> LibmpvVideoController::waitForRenderContext(milliseconds limit)
{
    if (!m_core->awaitingRenderContext())
        co_return;
    std::shared_ptr<MpvCore> core = m_core;
    QTimer poll;
    poll.start(10);
    ConditionWait wait([core] { return !core->awaitingRenderContext(); }, limit);
    wait.watch(&poll, &QTimer::timeout);
    if (co_await awaitTracked(wait)) {
        qCDebug(lcLibmpv).noquote() << "LibmpvVideoController: no render context for the video output";
        throwFirstFrameTimeout();
    }
}

QCoro::Task<> LibmpvVideoController::waitForDuration(milliseconds limit)
{
    ConditionWait wait([this] { return m_durationSeconds > 0.0 || !m_loadFailure.isEmpty(); }, limit);
    wait.watch(this, &AdaptiveVideoController::durationChanged);
    wait.watch(this, &LibmpvVideoController::loadFailed);
    const bool timedOut = co_await awaitTracked(wait);
    if (!m_loadFailure.isEmpty())
        throw VideoStateError(m_loadFailure);
    if (timedOut) {
        qCDebug(lcLibmpv).noquote() << "LibmpvVideoController: Video metadata was not ready within"
                                    << formatVideoDuration(duration_cast<microseconds>(m_options.readyLimit));
        throwFirstFrameTimeout();
    }
}

// The metadata wait runs inside the first-frame wait; both limits are reported the same way.
void LibmpvVideoController::throwFirstFrameTimeout() const
{
    throw VideoTimeoutError(QStringLiteral("Video output did not render its first frame within %1.")
                                .arg(formatVideoDuration(duration_cast<microseconds>(m_options.readyLimit))));
}

QCoro::Task<> LibmpvVideoController::play()
{
    ensureUsable();
    m_core->setFlag(MpvName::kPause, false);
    co_return;
}

QCoro::Task<> LibmpvVideoController::pause()
{
    ensureUsable();
    m_core->setFlag(MpvName::kPause, true);
    co_return;
}

QCoro::Task<> LibmpvVideoController::stop()
{
    ensureUsable();
    m_core->command({MpvName::kStop});
    setReady(false);
    if (m_speed != 1.0) {
        m_speed = 1.0;
        emit speedChanged(m_speed);
    }
    co_return;
}

QCoro::Task<milliseconds> LibmpvVideoController::seekTo(milliseconds target)
{
    ensureUsable();
    if (!isReady())
        throw VideoStateError(QStringLiteral("Cannot seek before video metadata is ready."));
    if (target.count() < 0)
        throw VideoArgumentError(QStringLiteral("target"), QStringLiteral("must not be negative"));

    const double targetSeconds = double(target.count()) / 1000.0;
    const milliseconds limit = m_options.seekLimit;
    double arrivedAt = 0.0;
    bool commandSent = false;
    ConditionWait wait([&] {
        if (!commandSent || m_seeking || std::abs(m_positionSeconds - targetSeconds) > 2.0)
            return false;
        arrivedAt = m_positionSeconds;
        return true;
    }, limit);
    wait.watch(this, &AdaptiveVideoController::positionChanged);

    const QByteArray seconds = formatSeekSeconds(duration_cast<microseconds>(target)).toLatin1();
    m_seeking = true;
    m_seekStarted = false;
    m_core->command({MpvName::kSeek, seconds.constData(), MpvName::kSeekAbsoluteExact});
    commandSent = true;

    if (co_await awaitTracked(wait)) {
        throw VideoTimeoutError(QStringLiteral("Video did not reach %1 within %2.")
                                    .arg(formatVideoDuration(duration_cast<microseconds>(target)),
                                         formatVideoDuration(duration_cast<microseconds>(limit))));
    }
    co_return secondsToMillis(arrivedAt);
}

QCoro::Task<> LibmpvVideoController::setSpeed(double rate)
{
    ensureUsable();
    m_core->setDouble(MpvName::kSpeed, rate);
    if (rate != m_speed) {
        m_speed = rate;
        emit speedChanged(rate);
    }
    co_return;
}

QCoro::Task<> LibmpvVideoController::setVolume(double volume)
{
    ensureUsable();
    validateBaseVolume(volume);
    if (volume == m_volume)
        co_return;
    applyVolume(volume, m_extraVolume);
    m_volume = volume;
    emit volumeChanged(volume);
}

QCoro::Task<> LibmpvVideoController::setExtraVolume(bool on)
{
    ensureUsable();
    if (on == m_extraVolume)
        co_return;
    applyVolume(m_volume, on);
    m_extraVolume = on;
    emit extraVolumeChanged(on);
}

void LibmpvVideoController::applyVolume(double base, bool extra)
{
    const VolumePlan plan = planVolume(base, extra, m_options.extraVolumeMultiplier);
    m_core->setString(MpvName::kVolumeMax, plan.volumeMax);
    const double volumeMax = parseMpvNumber(QLatin1String(MpvName::kVolumeMax), m_core->readString(MpvName::kVolumeMax));
    m_volumeMax = volumeMax;
    if (plan.target - volumeMax > kVolumeTolerance) {
        throw VideoStateError(QStringLiteral("libmpv volume-max %1 is below target %2.")
                                  .arg(formatVideoNumber(volumeMax), formatVideoNumber(plan.target)));
    }
    m_core->setDouble(MpvName::kVolume, plan.target);
    const double applied = parseMpvNumber(QLatin1String(MpvName::kVolume), m_core->readString(MpvName::kVolume));
    if (std::abs(applied - plan.target) > kVolumeTolerance) {
        throw VideoStateError(QStringLiteral("libmpv applied volume %1 instead of %2.")
                                  .arg(formatVideoNumber(applied), formatVideoNumber(plan.target)));
    }
}

void LibmpvVideoController::dispose()
{
    if (!markDisposed())
        return;
    for (ConditionWait *wait : std::as_const(m_waits))
        wait->abort();
    m_waits.clear();
    // The stream's addresses stop working with the player: nothing fetches with its cookies after it.
    m_relay->forget();
    if (m_core) {
        mpv_handle *h = handle();
        libmpv().set_wakeup_callback(h, nullptr, nullptr);
        libmpv().unobserve_property(h, quint64(MpvObserved::duration));
        libmpv().unobserve_property(h, quint64(MpvObserved::timePos));
        libmpv().unobserve_property(h, quint64(MpvObserved::pause));
        libmpv().unobserve_property(h, quint64(MpvObserved::idleActive));
        const char *stop[] = {MpvName::kStop, nullptr};
        libmpv().command(h, stop);
        // The video item may still hold the core for a moment; it lets go when it sees disposedChanged.
        m_core.reset();
    }
    m_playing = false;
    emit disposedChanged();
}

// --- getters --------------------------------------------------------------------------------------

milliseconds LibmpvVideoController::position() const
{
    return secondsToMillis(m_positionSeconds);
}

milliseconds LibmpvVideoController::duration() const
{
    return secondsToMillis(m_durationSeconds);
}

bool LibmpvVideoController::isPlaying() const
{
    return m_playing;
}
