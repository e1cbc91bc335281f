/*
 * Forwards playback commands to the current network player and turns its value updates into the
 * controller's own signals. An open releases the old player, creates and initializes a new one,
 * then applies speed and volume before the controller becomes ready. Opening and seeking suspend,
 * and the controller may be disposed or deleted meanwhile, so both check for that before they
 * touch members again. Playing, pausing, stopping and seeking need an open player, while speed and
 * volume can be set without one.
 */
#include "platform_video_controller.h"

#include "gst_frame_feed.h"
#include "gst_runtime.h"
#include "playback/video/platform_video_backend.h"
#include "playback/video/stream_header_check.h"
#include "playback/video/video_controller_error.h"
#include "playback/video/volume_mapping.h"

using namespace std::chrono;

PlatformVideoController::PlatformVideoController(QObject *parent) : PlatformVideoController(Options{}, parent) {}

PlatformVideoController::PlatformVideoController(Options options, QObject *parent)
    : AdaptiveVideoController(parent), m_options(std::move(options)), m_frames(std::make_unique<GstFrameFeed>())
{
    // A failed runtime start doesn't throw here: the text is kept, and each open() then fails with
    // it as VideoUnsupportedError.
    m_startFailure = prepareGstRuntime();
}

PlatformVideoController::~PlatformVideoController()
{
    // The player holds a raw pointer to m_frames, and as a child object it would otherwise be
    // deleted only after that member is gone, so it has to be disposed first.
    dispose();
}

void PlatformVideoController::ensureUsable() const
{
    if (isDisposed())
        throwDisposed();
}

GstNetworkPlayer &PlatformVideoController::currentPlayer() const
{
    ensureUsable();
    if (!m_player)
        throw VideoStateError(QStringLiteral("No video is open."));
    return *m_player;
}

VideoFrameFeed *PlatformVideoController::videoFrames() const
{
    return isDisposed() ? nullptr : m_frames.get();
}

void PlatformVideoController::releasePlayer()
{
    if (!m_player)
        return;
    // m_player is emptied before the player is disposed, so code that runs during the disposal
    // already finds no current player.
    GstNetworkPlayer *player = m_player;
    m_player = nullptr;
    disconnect(player, nullptr, this, nullptr);
    player->dispose();
    player->deleteLater();
    m_frames->clear();
    // Starting from zero makes the next player announce its duration even if it equals the old
    // one: 90000 ms after 90000 ms still differs from 0.
    m_duration = 0ms;
}

void PlatformVideoController::onPlayerValue(const GstNetworkPlayer::Value &value)
{
    // The listener speaks only for the current player of a live controller.
    if (isDisposed() || sender() != m_player)
        return;
    if (value.duration != m_duration) {
        m_duration = value.duration;
        emit durationChanged(m_duration.count());
    }
    emit positionChanged(value.position.count());
    emit playingChanged(value.playing);
    if (!value.errorDescription.isEmpty())
        publishError(value.errorDescription);
}

void PlatformVideoController::setSpeedField(double speed)
{
    if (speed != m_speed) {
        m_speed = speed;
        emit speedChanged(speed);
    }
}

QCoro::Task<> PlatformVideoController::open(QUrl url, StreamHeaders headers, bool autoplay)
{
    ensureUsable();
    QPointer<PlatformVideoController> self(this);
    // Compared by address only: a replaced player may already be gone.
    GstNetworkPlayer *player = nullptr;
    try {
        releasePlayer();
        setReady(false);
        if (!m_startFailure.isEmpty())
            throw VideoUnsupportedError(m_startFailure);
        checkStreamHeaders(headers);
        GstNetworkPlayer::Options playerOptions;
        playerOptions.audioSink = m_options.audioSink;
        player = new GstNetworkPlayer(url, headers, m_frames.get(), playerOptions, this);
        // Set before the wait below, so that a dispose() or a newer open() can reach and release
        // this player while it is still initializing.
        m_player = player;
        connect(player, &GstNetworkPlayer::valueChanged, this, &PlatformVideoController::onPlayerValue);
        try {
            co_await player->initialize(m_options.readyLimit);
        } catch (const VideoStateError &) {
            // Tells a replaced player apart from one that failed by itself; the latter's error is
            // passed on unchanged.
            if (self && !isDisposed() && m_player.data() != player)
                throw VideoStateError(QStringLiteral("Another video was opened meanwhile."));
            throw;
        }
        if (!self || isDisposed())
            throwDisposed();
        if (m_player.data() != player)
            throw VideoStateError(QStringLiteral("Another video was opened meanwhile."));
        setSpeedField(1.0);
        player->setRate(1.0);
        player->setVolume(m_volume / 100.0);
        setReady(true);
        if (autoplay)
            player->play();
    } catch (const std::exception &e) {
        // An open that a newer open or dispose replaced leaves the controller to its successor.
        if (self && !isDisposed() && (!player || m_player.data() == player)) {
            setReady(false);
            publishError(errorText(e));
        }
        throw;
    }
}

QCoro::Task<> PlatformVideoController::play()
{
    // As this is a coroutine, the exception for a missing player is delivered through the returned
    // task, not thrown at the call.
    currentPlayer().play();
    co_return;
}

QCoro::Task<> PlatformVideoController::pause()
{
    currentPlayer().pause();
    co_return;
}

QCoro::Task<> PlatformVideoController::stop()
{
    GstNetworkPlayer &player = currentPlayer();
    player.pause();
    // The player stays open after a stop, so play() can start it again from the beginning.
    player.seek(0ms);
    // The rate stays with the player until the next change; only the field goes back.
    setSpeedField(1.0);
    co_return;
}

QCoro::Task<milliseconds> PlatformVideoController::seekTo(milliseconds target)
{
    ensureUsable();
    if (!isReady())
        throw VideoStateError(QStringLiteral("Cannot seek before video metadata is ready."));
    if (target.count() < 0)
        throw VideoArgumentError(QStringLiteral("target"), QStringLiteral("must not be negative"));
    // The platform player seeks without confirmation: the answer is where it is once its seek is done.
    QPointer<PlatformVideoController> self(this);
    const milliseconds reached = co_await currentPlayer().seekTo(target, m_options.seekLimit);
    if (!self || isDisposed())
        throwDisposed();
    co_return reached;
}

QCoro::Task<> PlatformVideoController::setSpeed(double rate)
{
    ensureUsable();
    // Without a player only the field changes, and the next open() sets it back to 1.0.
    setSpeedField(rate);
    if (m_player)
        m_player->setRate(rate);
    co_return;
}

QCoro::Task<> PlatformVideoController::setVolume(double volume)
{
    ensureUsable();
    validateBaseVolume(volume);
    if (volume == m_volume)
        co_return;
    if (m_player)
        m_player->setVolume(volume / 100.0);
    // Kept on the scale where 100 is full volume, while the player takes a fraction: 55 becomes
    // 0.55. A volume set with no player open is applied by the next open().
    m_volume = volume;
    emit volumeChanged(volume);
}

QCoro::Task<> PlatformVideoController::setExtraVolume(bool on)
{
    ensureUsable();
    if (on)
        throw VideoUnsupportedError(QStringLiteral("Extra volume is unsupported by the platform video player; it needs the libmpv backend."));
    co_return;
}

void PlatformVideoController::dispose()
{
    // Only the first call gets past this, so the destructor can call dispose() again without a
    // second signal.
    if (!markDisposed())
        return;
    releasePlayer();
    emit disposedChanged();
}

milliseconds PlatformVideoController::position() const
{
    return m_player ? m_player->value().position : 0ms;
}

milliseconds PlatformVideoController::duration() const
{
    return m_player ? m_player->value().duration : 0ms;
}

bool PlatformVideoController::isPlaying() const
{
    return m_player && m_player->value().playing;
}

AdaptiveVideoController *createPlatformVideoController()
{
    return new PlatformVideoController();
}
