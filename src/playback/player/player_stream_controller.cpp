/*
 * Turns the player logic's states into actions on the video controller and feeds the controller's
 * events back to the logic. A ready state runs openStream(), which saves the old position,
 * switches the progress key, opens the new stream and lets the keeper resume it. m_record holds
 * the stream's identity and the opened, opening and end-reported flags that the event handlers
 * test first. The work is done in coroutines nobody awaits, so they hold QPointers and test them
 * again after each suspension. close() ends the event handling and hands the controller, chain and
 * keeper to a last coroutine that saves before disposing.
 */
#include "playback/player/player_stream_controller.h"

#include "playback/player/overlay_layout.h"
#include "playback/player/player_logic.h"
#include "playback/player/progress_keeper.h"
#include "playback/player/progress_store.h"
#include "playback/player/seek_chain.h"
#include "playback/video/build_video_controller.h"
#include "playback/video/pause_quietly.h"
#include "playback/video/playback_request.h"
#include "playback/video/video_controller_error.h"

#include "core/app_error.h"
#include "core/notice_center.h"
#include "core/service_registry.h"
#include "platform/memory_release.h"
#include "platform/url_launcher.h"

#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlayerStream, "zxr.playback.stream")

namespace {

constexpr std::chrono::milliseconds kWatchTimeInterval{10000};
constexpr std::chrono::milliseconds kEndMargin{5000};

// Yields an empty pointer both when T is not registered and when get() throws a std::exception.
// The store and launcher are therefore optional, and the code using them tests the pointer first.
template<class T>
std::shared_ptr<T> fromRegistry()
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<T>())
        return {};
    try {
        return registry.get<T>();
    } catch (const std::exception &e) {
        qCWarning(lcPlayerStream).noquote() << "PlayerStreamController: service unavailable:" << errorText(e);
        return {};
    }
}

} // namespace

PlayerStreamController::PlayerStreamController(QObject *parent)
    : PlayerStreamController(createBuildVideoController(), fromRegistry<ProgressStore>(), fromRegistry<UrlLauncher>(), parent)
{
}

// The chain is built before the keeper because the keeper's forced saves wait on it. Both start as
// children of this object, as does the controller, until close() gives them new parents.
PlayerStreamController::PlayerStreamController(AdaptiveVideoController *controller, std::shared_ptr<ProgressStore> store,
                           std::shared_ptr<UrlLauncher> launcher, QObject *parent)
    : QObject(parent), m_controller(controller), m_store(std::move(store)), m_launcher(std::move(launcher))
{
    m_chain = new SeekChain(this);
    m_keeper = new ProgressKeeper(m_store, m_chain, this);
    connect(m_keeper, &ProgressKeeper::questionAsked, this, &PlayerStreamController::resumeQuestion);
    connect(m_keeper, &ProgressKeeper::askingChanged, this, &PlayerStreamController::resumeAskingChanged);

    m_watchTimer.setInterval(kWatchTimeInterval);
    connect(&m_watchTimer, &QTimer::timeout, this, &PlayerStreamController::onWatchTick);

    if (m_controller) {
        m_controller->setParent(this);
        m_keeper->setController(m_controller);
        connect(m_controller, &AdaptiveVideoController::errorOccurred, this, &PlayerStreamController::onControllerError);
        connect(m_controller, &AdaptiveVideoController::playingChanged, this, &PlayerStreamController::onPlayingChanged);
        connect(m_controller, &AdaptiveVideoController::positionChanged, this, &PlayerStreamController::onPositionChanged);
    }
    // Leaving the foreground saves the position.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &PlayerStreamController::onApplicationStateChanged);
}

// An earlier close() makes this call a no-op; otherwise the last save and the disposal start here
// and go on after this object is gone.
PlayerStreamController::~PlayerStreamController()
{
    close();
}

void PlayerStreamController::setLogic(PlayerLogic *logic)
{
    if (m_logic == logic)
        return;
    // Drops every connection from the old logic to this object, so its later states cannot drive
    // the stream.
    if (m_logic)
        disconnect(m_logic, nullptr, this, nullptr);
    m_logic = logic;
    if (m_logic)
        connect(m_logic, &PlayerLogic::stateChanged, this, &PlayerStreamController::onStateChanged);
    emit logicChanged();
    if (m_logic)
        onStateChanged(); // the route sends LoadVideo before the page exists
}

// The id enters the progress key at the next open and is passed on by selectVideo(). The stream
// already open keeps the key it was opened with.
void PlayerStreamController::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    emit userIdChanged();
}

void PlayerStreamController::setPageTitle(const QString &title)
{
    if (m_pageTitle == title)
        return;
    m_pageTitle = title;
    emit pageTitleChanged();
}

void PlayerStreamController::setOpened(bool opened)
{
    if (m_record.opened == opened)
        return;
    m_record.opened = opened;
    emit openedChanged();
}

bool PlayerStreamController::resumeAsking() const
{
    return m_keeper && m_keeper->asking();
}

bool PlayerStreamController::isPlaying() const
{
    return m_controller && m_controller->isPlaying();
}

// --- the player logic's states -------------------------------------------------------------------

void PlayerStreamController::onStateChanged()
{
    if (m_closed || !m_logic)
        return;
    const PlayerState &state = m_logic->state();
    if (const auto *ready = std::get_if<PlayerReady>(&state)) {
        // openStream() takes the ready state by value: the reference points into the logic's
        // current state, which may be replaced while the coroutine is suspended.
        openStream(*ready);
    } else if (std::holds_alternative<PlayerLoading>(state)) {
        // With opened cleared, a ready state that brings the same URL and key again passes the
        // check in openStream() and reopens the stream.
        setOpened(false);
    } else if (const auto *allowed = std::get_if<PlayerSeekAllowed>(&state)) {
        runSeek(allowed->target.count());
    } else if (const auto *denied = std::get_if<PlayerSeekDenied>(&state)) {
        NoticeCenter::instance().show(denied->message);
    } else if (const auto *blocked = std::get_if<PlayerBlocked>(&state)) {
        if (blocked->accountLocked)
            emit signOutRequested();
    } else if (const auto *failed = std::get_if<PlayerFailed>(&state)) {
        // Kicked goes first, so a failure with both flags set reports the kick and does not also
        // emit signOutRequested.
        if (failed->kicked) {
            stopWatchTime();
            stopAfterKick();
            emit kickDetected(failed->message);
        } else if (failed->needsSignIn) {
            emit signOutRequested();
        }
    }
}

// Pause and stop have separate try blocks, so a failing pause does not prevent the stop. The
// controller is tested again in between because it may be deleted while the pause is awaited.
QCoro::Task<> PlayerStreamController::stopAfterKick()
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

// Opens the stream of a ready state and resumes its saved position. Failures of the open or the
// resume end in the catch block, which reports them to the logic as playbackFailed().
QCoro::Task<> PlayerStreamController::openStream(PlayerReady ready)
{
    if (!ready.title.isEmpty())
        setPageTitle(ready.title);
    const ProgressKey key{m_userId, ready.courseId, ready.videoId};
    // A ready state repeated for the stream already open, with the same URL and key, must not
    // restart it. While an open is running, further ready states return here too.
    if (m_record.opening || (m_record.opened && ready.stream.streamUrl == m_record.url && m_record.key == key))
        co_return;

    QPointer<PlayerStreamController> self(this);
    // Used after each suspension, when the page may have been closed or destroyed. Testing self
    // first keeps m_closed from being read through a deleted object.
    auto open = [&] { return self && !m_closed; };

    // Set before the first co_await, so that the check above already holds while the save below is
    // waiting.
    m_record.opening = true;
    // Compared before m_record.key is overwritten. A reload of the same video then resumes without
    // asking the question again.
    const bool same = m_record.key == key;

    try {
        // Must come before beginStream(), which switches the keeper to the new key: this save
        // still belongs to the previous video. When the same video is reloaded, beginStream() then
        // loads the position just written. A failing save does not stop the open.
        co_await m_keeper->save(std::nullopt, true);
    } catch (...) {
    }
    if (!open()) {
        if (self)
            m_record.opening = false;
        co_return;
    }

    const std::optional<ms> saved = m_keeper->beginStream(key);
    stopWatchTime();
    // With an empty token startWatchTime() does nothing, so a playing signal sent during the open
    // cannot start the timer with the previous stream's token.
    m_record.tokenTwo.clear();
    m_record.endReported = false;
    m_record.url = ready.stream.streamUrl;
    m_record.key = key;
    m_resetAfter.reset();
    setOpened(false);

    QPointer<AdaptiveVideoController> controller = m_controller;
    QPointer<ProgressKeeper> keeper = m_keeper;
    try {
        if (!controller)
            throw AppError(QStringLiteral("Video controller is gone."));
        // The last argument is true only without a saved position. With one, the keeper's resume()
        // seeks first and calls play() itself.
        co_await controller->open(QUrl(ready.stream.streamUrl), ready.stream.headers, !saved.has_value());
        if (!open() || !controller)
            co_return;
        // Set before the resume, so the stream counts as opened while the question is still shown.
        // The opening flag stays on, which keeps onControllerError() quiet until the sequence
        // ends.
        setOpened(true);
        m_record.tokenTwo = ready.stream.tokenTwo;
        // A playing signal sent before the token was stored had no effect, so the timer is started
        // here for a stream that already plays.
        if (controller->isPlaying())
            startWatchTime();
        // Throws when playback cannot be brought to the saved position; the catch below treats
        // that like a failed open.
        if (keeper)
            co_await keeper->resume(saved, same);
        // The reload counter goes back to zero only once this stream has really played on from
        // here (see onPositionChanged): an open whose playback never advances keeps counting.
        if (open() && controller && m_record.key == key)
            m_resetAfter = controller->position();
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

// --- the controller's streams ----------------------------------------------------------------------

void PlayerStreamController::onControllerError(const QString &text)
{
    // Open failures come back through the open sequence itself; here only errors of a playing
    // stream count.
    if (m_closed || !m_record.opened || m_record.opening || !isStreamLossError(text))
        return;
    // Cleared before the logic is told: a reload may bring the same URL and key, which
    // openStream() ignores as long as the stream counts as opened.
    setOpened(false);
    if (m_logic)
        m_logic->playbackFailed(text);
}

void PlayerStreamController::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    if (playing)
        startWatchTime();
    else
        stopWatchTime();
}

// Each position report may save progress, give back the reload counter and report the end of the
// video. The last two happen at most once per open.
void PlayerStreamController::onPositionChanged(qint64 positionMs)
{
    if (m_closed || !m_record.opened || !m_controller)
        return;
    const ms position(positionMs);
    // Unforced, so the keeper writes only when the position has changed enough since the last
    // save.
    if (m_keeper)
        m_keeper->save(position, false);
    // If the open left playback at 90000 ms, the retries are reset at the first position of 91000
    // ms or more. The mark is cleared first, so this runs once per open.
    if (m_resetAfter && !m_record.opening && position >= *m_resetAfter + kAdvanceBeforeReset) {
        m_resetAfter.reset();
        if (m_logic)
            m_logic->resetRetries();
    }
    if (m_record.endReported)
        return;
    const ms duration = m_controller->duration();
    const ms left = duration - position;
    // A 600000 ms video is reported as ended from 595000 ms on. An unknown duration of 0 never
    // counts as the end, nor does a position beyond the duration.
    if (duration > ms::zero() && left >= ms::zero() && left <= kEndMargin) {
        m_record.endReported = true;
        if (m_logic)
            m_logic->videoEnded();
    }
}

void PlayerStreamController::startWatchTime()
{
    if (m_closed || m_record.tokenTwo.isEmpty() || m_watchTimer.isActive())
        return;
    // Ticks report this copy, so they keep the token the timer was started with even after
    // m_record.tokenTwo is cleared.
    m_watchToken = m_record.tokenTwo;
    m_watchTimer.start();
}

void PlayerStreamController::stopWatchTime()
{
    m_watchTimer.stop();
}

void PlayerStreamController::onWatchTick()
{
    // A stalled or paused player is not watching.
    if (m_closed || !isPlaying())
        return;
    if (m_logic)
        m_logic->reportWatchTime(m_watchToken);
}

// --- what the student does ---------------------------------------------------------------------------

void PlayerStreamController::seekTo(qint64 targetMs)
{
    if (m_closed || !m_logic || !m_logic->canSeek())
        return;
    // Only the lower bound is applied here: a target of -6000 ms becomes 0. The seek itself runs
    // later, when the logic answers with PlayerSeekAllowed.
    m_logic->requestSeek(std::max<qint64>(0, targetMs));
}

void PlayerStreamController::play()
{
    if (!m_closed)
        sendPlaybackRequest(m_controller, PlaybackRequest::play);
}

void PlayerStreamController::pause()
{
    if (!m_closed)
        sendPlaybackRequest(m_controller, PlaybackRequest::pause);
}

void PlayerStreamController::togglePause()
{
    if (isPlaying())
        pause();
    else
        play();
}

// The timer is stopped directly and does not wait for the controller to report that playing has
// ended.
void PlayerStreamController::stop()
{
    if (m_closed)
        return;
    stopWatchTime();
    sendPlaybackRequest(m_controller, PlaybackRequest::stop);
}

void PlayerStreamController::runSeek(qint64 targetMs)
{
    if (m_closed)
        return;
    // The lambda captures nothing and takes all it needs as parameters, because parameters are
    // copied into the coroutine frame while captures would vanish with the temporary lambda
    // object. The QPointers show what is still alive after the seek.
    [](QPointer<PlayerStreamController> self, QPointer<SeekChain> chain, QPointer<ProgressKeeper> keeper,
       QPointer<AdaptiveVideoController> controller, qint64 targetMs) -> QCoro::Task<> {
        if (!chain)
            co_return;
        bool failed = false;
        try {
            co_await chain->seek(controller, std::chrono::milliseconds(targetMs));
        } catch (const std::exception &e) {
            failed = true;
            qCWarning(lcPlayerStream).noquote() << "PlayerStreamController: seek failed:" << errorText(e);
        }
        if (failed) {
            if (self && !self->m_closed)
                NoticeCenter::instance().show(QString::fromUtf8(kSeekFailed));
            co_return;
        }
        // Reached only after a successful seek. The empty position makes the keeper read it from
        // the controller once the chain is idle, so the new place is stored without waiting for
        // the next position report.
        if (keeper)
            co_await keeper->save(std::nullopt, true);
    }(this, m_chain, m_keeper, m_controller, targetMs);
}

void PlayerStreamController::selectVideo(const QString &courseId, const QString &videoId, const QString &title)
{
    if (m_closed || !m_logic || videoId.isEmpty())
        return;
    // Choosing the video that already plays would only reload it.
    if (m_logic->hasReady() && m_logic->videoId() == videoId && m_record.opened)
        return;
    m_logic->loadVideo(m_userId, courseId, videoId, title);
}

void PlayerStreamController::overlayClicked(const QString &bannerId, const QString &url)
{
    if (m_closed)
        return;
    // The pause and the report to the logic happen for every click, also when the address is not
    // openable or the browser does not start.
    pauseQuietly(m_controller);
    if (m_launcher && overlay_layout::isOpenableUrl(url)) {
        if (!m_launcher->openExternal(QUrl(url)))
            qCWarning(lcPlayerStream).noquote() << "PlayerStreamController: the browser did not open the banner's link";
    }
    if (m_logic)
        m_logic->overlayClicked(m_logic->videoId(), bannerId);
}

void PlayerStreamController::answerResume(bool accept)
{
    if (m_keeper)
        m_keeper->answer(accept);
}

// --- the app ---------------------------------------------------------------------------------------

void PlayerStreamController::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (m_closed || state == Qt::ApplicationActive || !m_keeper)
        return;
    m_keeper->save(std::nullopt, true);
}

// --- closing -----------------------------------------------------------------------------------------

void PlayerStreamController::close()
{
    if (m_closed)
        return;
    // Set before any signal is sent, so a slot that calls close() again returns at once and the
    // handlers that test the flag ignore late events.
    m_closed = true;
    emit closedChanged();
    if (auto *app = QCoreApplication::instance())
        disconnect(app, nullptr, this, nullptr);
    stopWatchTime();
    // A question still open ends unanswered; the resume sequence then stops.
    if (m_keeper)
        m_keeper->close();

    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!controller)
        return;
    // The controller now outlives this object's interest in it: its remaining signals must not
    // reach a closed page.
    disconnect(controller, nullptr, this, nullptr);
    // The last save may still wait for a seek: the controller, the chain and the saving machinery
    // outlive the page until that save has been written, then go.
    controller->setParent(nullptr);
    // As a child of the controller the chain stays available to the waiting save and is deleted
    // together with the controller.
    if (m_chain)
        m_chain->setParent(controller);
    // Without a parent the keeper survives this object; the coroutine below deletes it.
    if (m_keeper)
        m_keeper->setParent(nullptr);
    [](QPointer<AdaptiveVideoController> controller, QPointer<ProgressKeeper> keeper) -> QCoro::Task<> {
        try {
            // The save reads position and duration from the controller, so dispose() may only
            // follow it. If the save throws, the catch lets the cleanup below run all the same.
            if (keeper)
                co_await keeper->save(std::nullopt, true);
            if (keeper)
                co_await keeper->flushed();
        } catch (...) {
        }
        if (keeper)
            keeper->deleteLater();
        if (controller) {
            controller->dispose();
            controller->deleteLater();
        }
        releaseFreeMemory();
    }(controller, m_keeper);
}
