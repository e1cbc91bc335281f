/*
 * Turns the logic's published states into work on the video controller, and the controller's
 * signals into events for the logic. A ready state runs openStream(), which saves the old
 * position, moves the keeper to the new key, opens the stream and resumes it; a failure goes back
 * through playbackFailed(). m_record describes that stream for all handlers: its opened and
 * opening flags decide which errors, positions and repeated ready states count. Opening, seeking
 * and saving wait while other signals arrive, so guarded pointers are tested again after waits.
 * close() ends all of this for good.
 */
#include "playback/player/player_screen_controller.h"

#include "playback/player/overlay_layout.h"
#include "playback/player/player_logic.h"
#include "playback/player/progress_keeper.h"
#include "playback/player/progress_store.h"
#include "playback/player/seek_chain.h"
#include "playback/video/adaptive_video_backend_kind.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/video/pause_quietly.h"
#include "playback/video/platform_video_backend.h"

#include "core/app_error.h"
#include "core/notice_center.h"
#include "core/service_registry.h"
#include "platform/memory_release.h"
#include "platform/url_launcher.h"
#include "platform/wake_lock.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcPlayerScreenController, "zxr.playback.screen")

namespace {

constexpr std::chrono::milliseconds kWatchTimeInterval{10000};
constexpr std::chrono::milliseconds kEndMargin{5000};
constexpr int kAutoHideMs = 5000;
constexpr int kWatermarkMs = 5000;

// The backend is chosen at compile time. The assertions tie the macro to
// kAdaptiveVideoBackendKind, 0 for the platform backend and above 0 for libmpv, so a build in
// which the two disagree does not compile.
AdaptiveVideoController *createBuildController()
{
#if ZXR_VIDEO_BACKEND_PLATFORM
    static_assert(static_cast<int>(kAdaptiveVideoBackendKind) == 0);
    return createPlatformVideoController();
#else
    static_assert(static_cast<int>(kAdaptiveVideoBackendKind) > 0);
    return new LibmpvVideoController(LibmpvVideoController::configuredOptions());
#endif
}

// Gives an empty pointer both for a service that is not registered and for one whose creation
// throws a std::exception. The page then still opens, and users of the launcher have to test it
// for null.
template<class T>
std::shared_ptr<T> fromRegistry()
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<T>())
        return {};
    try {
        return registry.get<T>();
    } catch (const std::exception &e) {
        qCWarning(lcPlayerScreenController).noquote() << "PlayerScreenController: service unavailable:" << errorText(e);
        return {};
    }
}

} // namespace

PlayerScreenController::PlayerScreenController(QObject *parent)
    : PlayerScreenController(createBuildController(), fromRegistry<ProgressStore>(), fromRegistry<UrlLauncher>(), parent)
{
}

PlayerScreenController::PlayerScreenController(AdaptiveVideoController *controller, std::shared_ptr<ProgressStore> store,
                           std::shared_ptr<UrlLauncher> launcher, QObject *parent)
    : QObject(parent), m_controller(controller), m_store(std::move(store)), m_launcher(std::move(launcher))
{
    // The chain has to exist before the keeper, which receives it in its constructor.
    m_chain = new SeekChain(this);
    m_keeper = new ProgressKeeper(m_store, m_chain, this);
    connect(m_keeper, &ProgressKeeper::questionAsked, this, &PlayerScreenController::resumeQuestion);
    connect(m_keeper, &ProgressKeeper::askingChanged, this, &PlayerScreenController::resumeAskingChanged);

    m_watchTimer.setInterval(kWatchTimeInterval);
    connect(&m_watchTimer, &QTimer::timeout, this, &PlayerScreenController::onWatchTick);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kAutoHideMs);
    // Playback is tested again when the timer fires, so controls are not hidden over a paused
    // picture.
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        if (!m_closed && isPlaying())
            setControlsVisible(false);
    });
    m_watermarkTimer.setInterval(kWatermarkMs);
    connect(&m_watermarkTimer, &QTimer::timeout, this, &PlayerScreenController::moveWatermark);

    if (m_controller) {
        // Parenting takes ownership: the controller goes with the page unless close() detaches it
        // first.
        m_controller->setParent(this);
        m_keeper->setController(m_controller);
        connect(m_controller, &AdaptiveVideoController::errorOccurred, this, &PlayerScreenController::onControllerError);
        connect(m_controller, &AdaptiveVideoController::playingChanged, this, &PlayerScreenController::onPlayingChanged);
        connect(m_controller, &AdaptiveVideoController::positionChanged, this, &PlayerScreenController::onPositionChanged);
    }

    // Opening order: stores are at hand; lifecycle, wake lock, watermark, auto-hide.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &PlayerScreenController::onApplicationStateChanged);
    m_wakeLock = new WakeLock(this);
    m_wakeLock->setHeld(true);
    m_watermarkTimer.start();
    // Starts a countdown only if the controller is playing already; otherwise the first
    // playingChanged(true) does it.
    scheduleAutoHide();
}

PlayerScreenController::~PlayerScreenController()
{
    close();
}

void PlayerScreenController::setLogic(PlayerLogic *logic)
{
    if (m_logic == logic)
        return;
    // The former logic is cut off first, so its later states cannot open streams or run seeks on
    // this page.
    if (m_logic)
        disconnect(m_logic, nullptr, this, nullptr);
    m_logic = logic;
    if (m_logic)
        connect(m_logic, &PlayerLogic::stateChanged, this, &PlayerScreenController::onStateChanged);
    emit logicChanged();
    if (m_logic)
        onStateChanged(); // the route sends LoadVideo before the page exists
}

void PlayerScreenController::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    emit userIdChanged();
}

void PlayerScreenController::setPageTitle(const QString &title)
{
    if (m_pageTitle == title)
        return;
    m_pageTitle = title;
    emit pageTitleChanged();
}

void PlayerScreenController::setOpened(bool opened)
{
    if (m_record.opened == opened)
        return;
    m_record.opened = opened;
    emit openedChanged();
}

bool PlayerScreenController::resumeAsking() const
{
    return m_keeper && m_keeper->asking();
}

bool PlayerScreenController::isPlaying() const
{
    return m_controller && m_controller->isPlaying();
}

// --- the player logic's states -------------------------------------------------------------------

void PlayerScreenController::onStateChanged()
{
    if (m_closed || !m_logic)
        return;
    const PlayerState &state = m_logic->state();
    if (const auto *ready = std::get_if<PlayerReady>(&state)) {
        // The ready state is passed by value because the coroutine outlives this call, while the
        // logic may replace its state during any wait. The task is not awaited: a QCoro coroutine
        // starts at the call and runs on after its Task object is dropped.
        openStream(*ready);
    } else if (std::holds_alternative<PlayerLoading>(state)) {
        // Clearing opened also lets a reload work: the next ready state may bring the same address
        // and key, and openStream() would skip it if the record still said opened.
        setOpened(false);
    } else if (const auto *allowed = std::get_if<PlayerSeekAllowed>(&state)) {
        runSeek(allowed->target.count());
    } else if (const auto *denied = std::get_if<PlayerSeekDenied>(&state)) {
        NoticeCenter::instance().show(denied->message);
    } else if (const auto *blocked = std::get_if<PlayerBlocked>(&state)) {
        if (blocked->accountLocked)
            emit signOutRequested();
    } else if (const auto *failed = std::get_if<PlayerFailed>(&state)) {
        // Tested before needsSignIn, so a state with both flags emits kickDetected and not
        // signOutRequested.
        if (failed->kicked) {
            stopWatchTime();
            stopAfterKick();
            emit kickDetected(failed->message);
        } else if (failed->needsSignIn) {
            emit signOutRequested();
        }
    }
}

// Pause and stop have separate handlers so that a failing pause does not prevent the stop. The
// controller may be deleted during the first wait, hence the second test.
QCoro::Task<> PlayerScreenController::stopAfterKick()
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

QCoro::Task<> PlayerScreenController::openStream(PlayerReady ready)
{
    if (!ready.title.isEmpty())
        setPageTitle(ready.title);
    const ProgressKey key{m_userId, ready.courseId, ready.videoId};
    // Skips a ready state while an open is in progress, or when address and key match the stream
    // already open. The key counts too: the same address under another user, course or video is
    // opened anew.
    if (m_record.opening || (m_record.opened && ready.stream.streamUrl == m_record.url && m_record.key == key))
        co_return;

    QPointer<PlayerScreenController> self(this);
    // The page pointer is tested first because m_closed is read through it; after a wait the page
    // may no longer exist.
    auto open = [&] { return self && !m_closed; };

    // Set before the first wait, so a second ready state arriving during it is turned away above
    // and controller errors are left to this sequence.
    m_record.opening = true;
    // Has to be worked out here, as m_record.key is overwritten before resume() needs the answer.
    const bool same = m_record.key == key;

    try {
        // Saves the stream being left before beginStream() moves the keeper to the new key. A
        // failed save does not stop the new stream from opening.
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
    // With an empty token startWatchTime() does nothing, so a playing change during the open
    // cannot start reports under the previous stream's token.
    m_record.tokenTwo.clear();
    m_record.endReported = false;
    m_record.url = ready.stream.streamUrl;
    m_record.key = key;
    // Dropped so that positions of the new stream are not measured against a mark set by the old
    // one.
    m_resetAfter.reset();
    setOpened(false);

    QPointer<AdaptiveVideoController> controller = m_controller;
    QPointer<ProgressKeeper> keeper = m_keeper;
    try {
        // Thrown rather than returned, so a missing controller takes the same path to
        // playbackFailed() as a failed open.
        if (!controller)
            throw AppError(QStringLiteral("Video controller is gone."));
        // The last argument is true only when beginStream() found no saved position; otherwise
        // resume() below deals with that position.
        co_await controller->open(QUrl(ready.stream.streamUrl), ready.stream.headers, !saved.has_value());
        if (!open() || !controller)
            co_return;
        setOpened(true);
        m_record.tokenTwo = ready.stream.tokenTwo;
        // Playback may have begun during the open, when the token was still empty and the playing
        // change could not start the timer. This catches up on it.
        if (controller->isPlaying())
            startWatchTime();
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

// Looks for any marker as a substring of the lower-cased text: "Failed to open segment" becomes
// "failed to open segment" and matches. Only the text is lowered, so a new marker must be written
// in lower case or it will never match.
bool PlayerScreenController::isEscalatingError(const QString &text)
{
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

// --- the controller's streams ----------------------------------------------------------------------

void PlayerScreenController::onControllerError(const QString &text)
{
    // Open failures come back through the open sequence itself; here only errors of a playing
    // stream count.
    if (m_closed || !m_record.opened || m_record.opening || !isEscalatingError(text))
        return;
    // Cleared before the logic is told, so further errors from the same broken stream fail the
    // test above and do not count as new failures.
    setOpened(false);
    if (m_logic)
        m_logic->playbackFailed(text);
}

void PlayerScreenController::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    if (playing) {
        startWatchTime();
        scheduleAutoHide();
    } else {
        // A pause ends the watch-time run and keeps the controls on screen, since the countdown is
        // stopped as well. Playing again restarts both.
        stopWatchTime();
        m_hideTimer.stop();
        setControlsVisible(true);
    }
}

void PlayerScreenController::onPositionChanged(qint64 positionMs)
{
    if (m_closed || !m_record.opened || !m_controller)
        return;
    const ms position(positionMs);
    if (m_keeper)
        m_keeper->save(position, false);
    // If the open left playback at 60000 ms, the first position of 61000 ms or more resets the
    // reload counter. The mark is then dropped, so this happens once per open.
    if (m_resetAfter && !m_record.opening && position >= *m_resetAfter + kAdvanceBeforeReset) {
        m_resetAfter.reset();
        if (m_logic)
            m_logic->resetRetries();
    }
    if (m_record.endReported)
        return;
    const ms duration = m_controller->duration();
    // With a duration of 600000 ms, position 595000 leaves 5000 and reports the end, while 594999
    // leaves 5001 and does not. A zero duration or a position past the end reports nothing.
    const ms left = duration - position;
    if (duration > ms::zero() && left >= ms::zero() && left <= kEndMargin) {
        // Set before the call, so later positions inside the margin do not report the end again;
        // openStream() clears it for the next stream.
        m_record.endReported = true;
        if (m_logic)
            m_logic->videoEnded();
    }
}

void PlayerScreenController::startWatchTime()
{
    // A timer already running is left alone, since restarting it on repeated playing changes would
    // push the next report back.
    if (m_closed || m_record.tokenTwo.isEmpty() || m_watchTimer.isActive())
        return;
    // The run keeps its own copy of the token, and each tick reports with that copy. The first
    // report comes one full interval after the start.
    m_watchToken = m_record.tokenTwo;
    m_watchTimer.start();
}

void PlayerScreenController::stopWatchTime()
{
    m_watchTimer.stop();
}

void PlayerScreenController::onWatchTick()
{
    // A stalled or paused player is not watching.
    if (m_closed || !isPlaying())
        return;
    if (m_logic)
        m_logic->reportWatchTime(m_watchToken);
}

// --- what the student does ---------------------------------------------------------------------------

void PlayerScreenController::requestSeek(qint64 targetMs)
{
    if (m_closed || !m_logic || !m_logic->canSeek())
        return;
    // A step back past the beginning becomes 0; for example, -3000 is sent as 0. Nothing moves
    // yet: the answer comes back as a seek state, and only an allowed one reaches runSeek().
    m_logic->requestSeek(std::max<qint64>(0, targetMs));
}

void PlayerScreenController::runSeek(qint64 targetMs)
{
    if (m_closed)
        return;
    // Everything is a parameter and nothing is captured: parameters are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first wait.
    [](QPointer<PlayerScreenController> self, QPointer<SeekChain> chain, QPointer<ProgressKeeper> keeper,
       QPointer<AdaptiveVideoController> controller, qint64 targetMs) -> QCoro::Task<> {
        if (!chain)
            co_return;
        bool failed = false;
        try {
            co_await chain->seek(controller, std::chrono::milliseconds(targetMs));
        } catch (const std::exception &e) {
            failed = true;
            qCWarning(lcPlayerScreenController).noquote() << "PlayerScreenController: seek failed:" << errorText(e);
        }
        if (failed) {
            // The notice is for a page still open; after closing, a failed seek is only logged.
            if (self && !self->m_closed)
                NoticeCenter::instance().show(QString::fromUtf8(kSeekFailed));
            co_return;
        }
        // The keeper is tested by itself, not through the page, because close() lets it outlive
        // the page. Forcing the save records the new position without waiting for the next
        // position change.
        if (keeper)
            co_await keeper->save(std::nullopt, true);
    }(this, m_chain, m_keeper, m_controller, targetMs);
}

void PlayerScreenController::selectVideo(const QString &courseId, const QString &videoId, const QString &title)
{
    if (m_closed || !m_logic || videoId.isEmpty())
        return;
    // Choosing the video that already plays would only reload it.
    if (m_logic->hasReady() && m_logic->videoId() == videoId && m_record.opened)
        return;
    m_logic->loadVideo(m_userId, courseId, videoId, title);
}

void PlayerScreenController::overlayClicked(const QString &bannerId, const QString &url)
{
    if (m_closed)
        return;
    // Pausing comes first and does not depend on the address, so a banner without an openable link
    // also stops playback.
    pauseQuietly(m_controller);
    if (m_launcher && overlay_layout::isOpenableUrl(url)) {
        if (!m_launcher->openExternal(QUrl(url)))
            qCWarning(lcPlayerScreenController).noquote() << "PlayerScreenController: the browser did not open the banner's link";
    }
    // The click is reported whether or not a browser was opened.
    if (m_logic)
        m_logic->overlayClicked(m_logic->videoId(), bannerId);
}

void PlayerScreenController::answerResume(bool accept)
{
    if (m_keeper)
        m_keeper->answer(accept);
}

// --- controls and watermark -------------------------------------------------------------------------

void PlayerScreenController::setAutoHideMs(int ms)
{
    m_hideTimer.setInterval(ms);
    emit timingChanged();
}

void PlayerScreenController::setWatermarkMs(int ms)
{
    m_watermarkTimer.setInterval(ms);
    emit timingChanged();
}

void PlayerScreenController::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    m_controlsVisible = visible;
    emit controlsVisibleChanged();
}

void PlayerScreenController::scheduleAutoHide()
{
    // Stopping first gives every call a full new interval. While nothing plays, the call only
    // cancels the countdown.
    m_hideTimer.stop();
    if (!m_closed && isPlaying())
        m_hideTimer.start();
}

void PlayerScreenController::showControls()
{
    setControlsVisible(true);
    scheduleAutoHide();
}

void PlayerScreenController::hideControls()
{
    m_hideTimer.stop();
    setControlsVisible(false);
}

void PlayerScreenController::toggleControls()
{
    if (m_controlsVisible) {
        hideControls();
    } else {
        setControlsVisible(true);
        scheduleAutoHide();
    }
}

void PlayerScreenController::pointerLeft()
{
    // On a paused video the controls stay when the pointer leaves.
    if (isPlaying())
        hideControls();
}

void PlayerScreenController::moveWatermark()
{
    if (m_closed)
        return;
    auto *random = QRandomGenerator::global();
    // generateDouble() gives 0 up to but not including 1, so the result lies from -0.9 to just
    // under 0.9; 0.5 gives the centre, 0. The initial -1.0 lies outside that range and lasts until
    // the first tick.
    m_watermarkX = 1.8 * random->generateDouble() - 0.9;
    m_watermarkY = 1.8 * random->generateDouble() - 0.9;
    emit watermarkMoved();
}

void PlayerScreenController::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (m_closed || state == Qt::ApplicationActive || !m_keeper)
        return;
    // Every state other than active forces a save, as the application may not get another chance
    // once it is in the background.
    m_keeper->save(std::nullopt, true);
}

// --- closing -----------------------------------------------------------------------------------------

void PlayerScreenController::close()
{
    if (m_closed)
        return;
    // Set before anything else, so handlers of closedChanged and any slot reached during the
    // teardown already see a closed page and return early.
    m_closed = true;
    emit closedChanged();
    if (auto *app = QCoreApplication::instance())
        disconnect(app, nullptr, this, nullptr);
    if (m_wakeLock)
        m_wakeLock->setHeld(false);
    m_watermarkTimer.stop();
    m_hideTimer.stop();
    stopWatchTime();
    // A question still open ends unanswered; the resume sequence then stops.
    if (m_keeper)
        m_keeper->close();

    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!controller)
        return;
    // Cut off before the final save and dispose(), so signals the controller emits during them no
    // longer reach the page. Detaching it from its parent matters when the destructor calls
    // close(), since QObject would otherwise delete it with the page's other children.
    disconnect(controller, nullptr, this, nullptr);
    // The last save may still wait for a seek: the controller, the chain and the saving machinery
    // outlive the page until that save has been written, then go.
    controller->setParent(nullptr);
    // The chain now goes with the controller. The keeper gets no parent and is deleted explicitly
    // below.
    if (m_chain)
        m_chain->setParent(controller);
    if (m_keeper)
        m_keeper->setParent(nullptr);
    // Works on its two parameters alone, because the page may be gone after the first wait.
    [](QPointer<AdaptiveVideoController> controller, QPointer<ProgressKeeper> keeper) -> QCoro::Task<> {
        try {
            if (keeper)
                co_await keeper->save(std::nullopt, true);
            // Waits for saves still pending before the keeper and controller are released. An
            // exception from either wait is swallowed, so the cleanup below runs after a failed
            // save too.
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
