/*
 * Drives one video controller from the states of PlayerLogic and reports playback events back to
 * it. A ready state starts the open sequence: save the old position, switch the progress key, open
 * the stream, then resume. m_record describes the current stream and decides which controller
 * events count, while a timer reports watch time during playback. The progress hooks must be set
 * before a stream opens for its position to be read and saved. Closing detaches the controller and
 * disposes it after the last save.
 */
#include "player_session.h"

#include "adaptive_video_backend_kind.h"
#include "core/app_config.h"
#include "core/app_error.h"
#include "libmpv_video_controller.h"
#include "player_logic.h"

namespace {

constexpr std::chrono::milliseconds kWatchTimeInterval{10000};
// Remaining time at which the video counts as ended.
constexpr std::chrono::milliseconds kEndMargin{5000};

AdaptiveVideoController *createBuildController()
{
    // The platform player is not part of this build: libmpv serves either kind.
    static_assert(static_cast<int>(kAdaptiveVideoBackendKind) > 0);
    LibmpvVideoController::Options options;
    options.extraVolumeMultiplier = AppConfig::current().extraVolumeMultiplier;
    return new LibmpvVideoController(options);
}

} // namespace

PlayerSession::PlayerSession(QObject *parent) : PlayerSession(createBuildController(), parent) {}

PlayerSession::PlayerSession(AdaptiveVideoController *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    m_watchTimer.setInterval(kWatchTimeInterval);
    connect(&m_watchTimer, &QTimer::timeout, this, &PlayerSession::onWatchTick);
    attachController();
}

PlayerSession::~PlayerSession()
{
    close();
}

void PlayerSession::attachController()
{
    if (!m_controller)
        return;
    // The session owns the controller from here until close() releases it.
    m_controller->setParent(this);
    connect(m_controller, &AdaptiveVideoController::errorOccurred, this, &PlayerSession::onControllerError);
    connect(m_controller, &AdaptiveVideoController::playingChanged, this, &PlayerSession::onPlayingChanged);
    connect(m_controller, &AdaptiveVideoController::positionChanged, this, &PlayerSession::onPositionChanged);
}

void PlayerSession::setLogic(PlayerLogic *logic)
{
    if (m_logic == logic)
        return;
    if (m_logic)
        disconnect(m_logic, nullptr, this, nullptr);
    m_logic = logic;
    if (m_logic)
        connect(m_logic, &PlayerLogic::stateChanged, this, &PlayerSession::onStateChanged);
    emit logicChanged();
    if (m_logic)
        onStateChanged(); // the route sends LoadVideo before the page exists
}

void PlayerSession::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    emit userIdChanged();
}

void PlayerSession::setPageTitle(const QString &title)
{
    if (m_pageTitle == title)
        return;
    m_pageTitle = title;
    emit pageTitleChanged();
}

void PlayerSession::setOpened(bool opened)
{
    if (m_record.opened == opened)
        return;
    m_record.opened = opened;
    emit openedChanged();
}

void PlayerSession::onStateChanged()
{
    if (m_closed || !m_logic)
        return;
    const PlayerState &state = m_logic->state();
    if (const auto *ready = std::get_if<PlayerReady>(&state)) {
        // openStream takes the ready state by value, because the logic may replace its state while
        // the coroutine is suspended.
        openStream(*ready);
    } else if (std::holds_alternative<PlayerLoading>(state)) {
        setOpened(false);
    } else if (const auto *allowed = std::get_if<PlayerSeekAllowed>(&state)) {
        emit seekApproved(allowed->target.count());
    } else if (const auto *denied = std::get_if<PlayerSeekDenied>(&state)) {
        emit seekRefused(denied->message);
    } else if (const auto *blocked = std::get_if<PlayerBlocked>(&state)) {
        if (blocked->accountLocked)
            emit signOutRequested();
    } else if (const auto *failed = std::get_if<PlayerFailed>(&state)) {
        if (failed->kicked) {
            stopWatchTime();
            stopAfterKick();
            emit kickDetected(failed->message);
        } else if (failed->needsSignIn) {
            emit signOutRequested();
        }
    }
}

// Stopping is tried even when pausing fails. The coroutine works only through the guarded pointer,
// since the controller may be deleted during either wait.
QCoro::Task<> PlayerSession::stopAfterKick()
{
    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!controller)
        co_return;
    try {
        co_await controller->pause();
    } catch (...) {
    }
    if (!controller)
        co_return;
    try {
        co_await controller->stop();
    } catch (...) {
    }
}

QCoro::Task<> PlayerSession::openStream(PlayerReady ready)
{
    if (!ready.title.isEmpty())
        setPageTitle(ready.title);
    const ProgressKey key{m_userId, ready.courseId, ready.videoId};
    // A repeated ready state for the stream already open, or one that arrives during an open,
    // changes nothing. The same video with a new address does pass and is reopened.
    if (m_record.opening || (m_record.opened && ready.stream.streamUrl == m_record.url && m_record.key == key))
        co_return;

    QPointer<PlayerSession> self(this);
    // self is tested first, because m_closed may only be read while the session still exists.
    auto open = [&] { return self && !m_closed; };

    m_record.opening = true;
    // Must be worked out before m_record.key is overwritten below, or it would be true for every
    // video.
    const bool same = m_record.key == key;

    // Saving comes before beginStream, which switches the keeper to the new key; in the other
    // order the old video's position would go under the new key. A failed save does not stop the
    // open.
    if (m_hooks.saveForced) {
        try {
            co_await m_hooks.saveForced();
        } catch (...) {
        }
    }
    if (!open()) {
        if (self)
            m_record.opening = false;
        co_return;
    }

    const std::optional<ms> saved = m_hooks.beginStream ? m_hooks.beginStream(key) : std::nullopt;
    stopWatchTime();
    // With an empty token startWatchTime does nothing, so no watch time is reported for the new
    // stream until it has opened.
    m_record.tokenTwo.clear();
    m_record.endReported = false;
    m_record.url = ready.stream.streamUrl;
    m_record.key = key;
    setOpened(false);

    QPointer<AdaptiveVideoController> controller = m_controller;
    try {
        if (!controller)
            throw AppError(QStringLiteral("Video controller is gone."));
        // The last argument is true only when no position is saved; otherwise the resume hook
        // decides where playback starts.
        co_await controller->open(QUrl(ready.stream.streamUrl), ready.stream.headerMap(), !saved.has_value());
        if (!open() || !controller)
            co_return;
        setOpened(true);
        m_record.tokenTwo = ready.stream.tokenTwo;
        // Playback may have begun during the open, when the token was still empty and
        // playingChanged could not start the timer.
        if (controller->isPlaying())
            startWatchTime();
        if (m_logic)
            m_logic->resetRetries();
        // An exception from the resume step lands in the same handler as a failed open and is
        // reported as a playback failure.
        if (m_hooks.resume)
            co_await m_hooks.resume(saved, same);
    } catch (...) {
        if (open()) {
            setOpened(false);
            const QString text = currentExceptionText(std::current_exception());
            m_record.opening = false; // the reload below may bring the next ready state at once
            if (m_logic)
                m_logic->playbackFailed(text);
        }
    }
    if (self)
        m_record.opening = false;
}

bool PlayerSession::isEscalatingError(const QString &text)
{
    // The text is lowercased, so a marker must be lowercase to match. Matching is by substring:
    // "HTTP error 403" is caught by two markers, and one is enough.
    const QString lower = text.toLower();
    static const QStringList markers = {QStringLiteral("403"),
                                        QStringLiteral("forbidden"),
                                        QStringLiteral("permission to access"),
                                        QStringLiteral("http error"),
                                        QStringLiteral("failed to open"),
                                        QString::fromLatin1(kPlatformPlayerErrorMarker)};
    for (const QString &marker : markers) {
        if (lower.contains(marker))
            return true;
    }
    return false;
}

void PlayerSession::onControllerError(const QString &text)
{
    // Open failures come back through the open sequence itself; here only errors of a playing
    // stream count.
    if (m_closed || !m_record.opened || m_record.opening || !isEscalatingError(text))
        return;
    // Cleared before the failure is reported, so further errors from the same broken stream are
    // ignored until the next successful open.
    setOpened(false);
    if (m_logic)
        m_logic->playbackFailed(text);
}

void PlayerSession::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    if (playing)
        startWatchTime();
    else
        stopWatchTime();
    emit playingChanged(playing);
}

void PlayerSession::onPositionChanged(qint64 positionMs)
{
    if (m_closed || !m_record.opened || !m_controller)
        return;
    const ms position(positionMs);
    if (m_hooks.positionReported)
        m_hooks.positionReported(position);
    if (m_record.endReported)
        return;
    const ms duration = m_controller->duration();
    const ms left = duration - position;
    // With a duration of 60000, position 54999 leaves 5001 and does not count, while 55000 leaves
    // 5000 and does. An unknown duration of 0 and a position past the end are both excluded.
    if (duration > ms::zero() && left >= ms::zero() && left <= kEndMargin) {
        // Set before the call, so the end is reported once per opened stream, even after seeking
        // back.
        m_record.endReported = true;
        if (m_logic)
            m_logic->videoEnded();
    }
}

void PlayerSession::startWatchTime()
{
    // An active timer is left alone, so repeated playing signals do not restart its 10-second
    // interval.
    if (m_closed || m_record.tokenTwo.isEmpty() || m_watchTimer.isActive())
        return;
    // The ticks use this copy, which stays the same while the timer runs even if m_record changes.
    m_watchToken = m_record.tokenTwo;
    m_watchTimer.start();
}

void PlayerSession::stopWatchTime()
{
    m_watchTimer.stop();
}

void PlayerSession::onWatchTick()
{
    // A stalled or paused player is not watching.
    if (m_closed || !m_controller || !m_controller->isPlaying())
        return;
    if (m_logic)
        m_logic->reportWatchTime(m_watchToken);
}

void PlayerSession::close()
{
    if (m_closed)
        return;
    m_closed = true;
    stopWatchTime();
    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!controller)
        return;
    // From here on, controller signals no longer reach the closing session, whose object may be
    // gone before the last save ends.
    disconnect(controller, nullptr, this, nullptr);
    // The controller outlives the page until the last save has been written.
    controller->setParent(nullptr);
    // Both values are parameters, so they live in the coroutine frame and the session can be
    // destroyed while the save is pending. Without a hook, disposal happens at once.
    auto finish = [](QPointer<AdaptiveVideoController> controller,
                     std::function<QCoro::Task<>()> saveOnClose) -> QCoro::Task<> {
        if (saveOnClose) {
            try {
                co_await saveOnClose();
            } catch (...) {
            }
        }
        // The controller has no parent now, so this deleteLater is what frees it, whether or not
        // the save succeeded.
        if (controller) {
            controller->dispose();
            controller->deleteLater();
        }
    };
    finish(controller, m_hooks.saveOnClose);
}
