/*
 * Connects the player page to its session: it supplies the progress hooks, carries out approved
 * seeks and manages the controls, watermark and wake lock. A requested seek goes to the session's
 * logic first and comes back as seekApproved, which runs it on the seek chain and then forces a
 * save. The keeper and the chain are held through guarded pointers, since coroutines started here
 * may outlive the page. close() must hand both over before it closes the session, because that
 * call starts the final save.
 */
#include "player_screen_model.h"

#include "adaptive_video_controller.h"
#include "overlay_layout.h"
#include "pause_quietly.h"
#include "player_logic.h"
#include "player_session.h"
#include "progress_keeper.h"
#include "progress_store.h"
#include "seek_chain.h"

#include "core/app_error.h"
#include "core/notice_center.h"
#include "core/service_registry.h"
#include "platform/url_launcher.h"
#include "platform/wake_lock.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcPlayerScreen, "zxr.playback.screen")

namespace {

// Gives null both for an unregistered service and for one whose lookup throws, so the page still
// opens; users of the result must check it.
template<class T>
std::shared_ptr<T> fromRegistry()
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<T>())
        return {};
    try {
        return registry.get<T>();
    } catch (const std::exception &e) {
        qCWarning(lcPlayerScreen).noquote() << "PlayerScreen: service unavailable:" << errorText(e);
        return {};
    }
}

constexpr int kAutoHideMs = 5000;
constexpr int kWatermarkMs = 5000;

} // namespace

PlayerScreenModel::PlayerScreenModel(QObject *parent)
    : PlayerScreenModel(fromRegistry<ProgressStore>(), fromRegistry<UrlLauncher>(), parent)
{
}

PlayerScreenModel::PlayerScreenModel(std::shared_ptr<ProgressStore> store, std::shared_ptr<UrlLauncher> launcher,
                                     QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_launcher(std::move(launcher))
{
    // The chain comes first because the keeper takes it, to let forced saves wait for pending
    // seeks.
    m_chain = new SeekChain(this);
    m_keeper = new ProgressKeeper(m_store, m_chain, this);
    connect(m_keeper, &ProgressKeeper::questionAsked, this, &PlayerScreenModel::resumeQuestion);
    connect(m_keeper, &ProgressKeeper::askingChanged, this, &PlayerScreenModel::resumeAskingChanged);

    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kAutoHideMs);
    // Playback is checked again on expiry, so the controls stay up when nothing is playing.
    connect(&m_hideTimer, &QTimer::timeout, this, [this] {
        if (!m_closed && isPlaying())
            setControlsVisible(false);
    });
    m_watermarkTimer.setInterval(kWatermarkMs);
    connect(&m_watermarkTimer, &QTimer::timeout, this, &PlayerScreenModel::moveWatermark);

    // Opening order: stores are at hand; lifecycle, wake lock, watermark, auto-hide.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &PlayerScreenModel::onApplicationStateChanged);
    m_wakeLock = new WakeLock(this);
    m_wakeLock->setHeld(true);
    m_watermarkTimer.start();
    scheduleAutoHide();
}

PlayerScreenModel::~PlayerScreenModel()
{
    // Covers a page destroyed without an explicit close. It has to run here, before the QObject
    // base deletes the child objects that the last save still needs.
    close();
}

void PlayerScreenModel::setSession(PlayerSession *session)
{
    if (session == m_session)
        return;
    // A replaced session must no longer start seeks or change the controls of this page.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session) {
        m_keeper->setController(m_session->controller());
        installHooks();
        connect(m_session, &PlayerSession::seekApproved, this, &PlayerScreenModel::runSeek);
        connect(m_session, &PlayerSession::seekRefused, this,
                [](const QString &message) { NoticeCenter::instance().show(message); });
        connect(m_session, &PlayerSession::playingChanged, this, &PlayerScreenModel::onPlayingChanged);
    }
    emit sessionChanged();
}

// Gives the session its way to the keeper. The hooks capture a guarded pointer instead of this
// model, because the session may call them after the page is gone; a vanished keeper turns each
// hook into a no-op.
void PlayerScreenModel::installHooks()
{
    QPointer<ProgressKeeper> keeper = m_keeper;
    PlayerSession::ProgressHooks hooks;
    hooks.saveForced = [keeper]() -> QCoro::Task<> {
        if (keeper)
            co_await keeper->save(std::nullopt, true);
    };
    hooks.beginStream = [keeper](const ProgressKey &key) -> std::optional<ProgressKeeper::ms> {
        return keeper ? keeper->beginStream(key) : std::nullopt;
    };
    hooks.resume = [keeper](std::optional<ProgressKeeper::ms> saved, bool same) -> QCoro::Task<> {
        if (keeper)
            co_await keeper->resume(saved, same);
    };
    hooks.positionReported = [keeper](ProgressKeeper::ms position) {
        // The returned task is not awaited: position reports must not hold up the session, and an
        // unforced save applies the minimum change.
        if (keeper)
            keeper->save(position, false);
    };
    // The keeper has no parent by the time this runs on a normal close, so the deleteLater at the
    // end is what frees it. The pointer is tested again after each wait because the keeper can
    // vanish while the coroutine is suspended.
    hooks.saveOnClose = [keeper]() -> QCoro::Task<> {
        if (!keeper)
            co_return;
        co_await keeper->save(std::nullopt, true);
        if (keeper)
            co_await keeper->flushed();
        if (keeper)
            keeper->deleteLater();
    };
    m_session->setProgressHooks(std::move(hooks));
}

bool PlayerScreenModel::resumeAsking() const
{
    return m_keeper && m_keeper->asking();
}

bool PlayerScreenModel::isPlaying() const
{
    return m_session && m_session->controller() && m_session->controller()->isPlaying();
}

void PlayerScreenModel::requestSeek(qint64 targetMs)
{
    if (m_closed || !m_session || !m_session->logic() || !m_session->logic()->canSeek())
        return;
    // Only asks for permission; the seek itself runs in runSeek once the session emits
    // seekApproved. A target of -500 becomes 0, and no upper bound is applied here.
    m_session->logic()->requestSeek(std::max<qint64>(0, targetMs));
}

void PlayerScreenModel::runSeek(qint64 targetMs)
{
    if (m_closed || !m_session)
        return;
    // The values are passed as parameters, not captured: parameters are copied into the coroutine
    // frame, while captures would die with the temporary lambda at the first suspension.
    [](QPointer<PlayerScreenModel> self, QPointer<SeekChain> chain, QPointer<ProgressKeeper> keeper,
       QPointer<AdaptiveVideoController> controller, qint64 targetMs) -> QCoro::Task<> {
        if (!chain)
            co_return;
        bool failed = false;
        try {
            co_await chain->seek(controller, std::chrono::milliseconds(targetMs));
        } catch (const std::exception &e) {
            failed = true;
            qCWarning(lcPlayerScreen).noquote() << "PlayerScreen: seek failed:" << errorText(e);
        }
        // A failed seek saves nothing, and its notice is shown only while the page is still open.
        if (failed) {
            if (self && !self->m_closed)
                NoticeCenter::instance().show(QString::fromUtf8(kSeekFailed));
            co_return;
        }
        // Forced, so even a move shorter than the minimum change is recorded at the new spot.
        if (keeper)
            co_await keeper->save(std::nullopt, true);
    }(this, m_chain, m_keeper, m_session->controller(), targetMs);
}

void PlayerScreenModel::overlayClicked(const QString &bannerId, const QString &url)
{
    if (m_closed || !m_session)
        return;
    // Playback is paused before the browser opens. The click is reported afterwards even when the
    // address is refused or the browser does not open.
    if (auto *controller = m_session->controller()) {
        pauseQuietly(controller);
    }
    if (m_launcher && overlay_layout::isOpenableUrl(url)) {
        if (!m_launcher->openExternal(QUrl(url)))
            qCWarning(lcPlayerScreen).noquote() << "PlayerScreen: the browser did not open the banner's link";
    }
    if (auto *logic = m_session->logic())
        logic->overlayClicked(logic->videoId(), bannerId);
}

void PlayerScreenModel::answerResume(bool accept)
{
    if (m_keeper)
        m_keeper->answer(accept);
}

void PlayerScreenModel::setAutoHideMs(int ms)
{
    m_hideTimer.setInterval(ms);
    emit timingChanged();
}

void PlayerScreenModel::setWatermarkMs(int ms)
{
    m_watermarkTimer.setInterval(ms);
    emit timingChanged();
}

void PlayerScreenModel::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    m_controlsVisible = visible;
    emit controlsVisibleChanged();
}

void PlayerScreenModel::scheduleAutoHide()
{
    // Restarts the countdown from zero on each call. When nothing is playing the timer stays
    // stopped, so the controls remain visible.
    m_hideTimer.stop();
    if (!m_closed && isPlaying())
        m_hideTimer.start();
}

void PlayerScreenModel::showControls()
{
    setControlsVisible(true);
    scheduleAutoHide();
}

void PlayerScreenModel::hideControls()
{
    m_hideTimer.stop();
    setControlsVisible(false);
}

void PlayerScreenModel::toggleControls()
{
    if (m_controlsVisible) {
        hideControls();
    } else {
        setControlsVisible(true);
        scheduleAutoHide();
    }
}

void PlayerScreenModel::pointerLeft()
{
    // While paused, the controls stay even when the pointer is elsewhere.
    if (isPlaying())
        hideControls();
}

void PlayerScreenModel::onPlayingChanged(bool playing)
{
    if (m_closed)
        return;
    if (playing) {
        scheduleAutoHide();
    } else {
        // A pause brings the controls back and cancels the countdown that would hide them.
        m_hideTimer.stop();
        setControlsVisible(true);
    }
}

void PlayerScreenModel::moveWatermark()
{
    if (m_closed)
        return;
    auto *random = QRandomGenerator::global();
    // generateDouble gives 0 up to but not including 1, so each coordinate falls within -0.9 to
    // 0.9; 0.5 gives 0.
    m_watermarkX = 1.8 * random->generateDouble() - 0.9;
    m_watermarkY = 1.8 * random->generateDouble() - 0.9;
    emit watermarkMoved();
}

void PlayerScreenModel::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Every state other than active triggers a forced save, including mere loss of focus, since
    // the application may not get another chance to write.
    if (m_closed || state == Qt::ApplicationActive || !m_keeper)
        return;
    m_keeper->save(std::nullopt, true);
}

void PlayerScreenModel::close()
{
    if (m_closed)
        return;
    // Set before the signal and the calls below, so a nested close() returns at once and late
    // timer or session events are ignored.
    m_closed = true;
    emit closedChanged();
    if (auto *app = QCoreApplication::instance())
        disconnect(app, nullptr, this, nullptr);
    if (m_wakeLock)
        m_wakeLock->setHeld(false);
    m_watermarkTimer.stop();
    m_hideTimer.stop();
    // A question still open ends unanswered; the resume sequence then stops.
    if (m_keeper)
        m_keeper->close();
    if (!m_session)
        return;
    // The last save may still wait for a seek: the saving machinery outlives the page with the
    // controller, and goes once that save has been written.
    if (auto *controller = m_session->controller()) {
        // The order matters: m_session->close() starts the last save, which may still need the
        // chain and the keeper. The chain now lives as long as the controller, and the keeper
        // stays alone until the saveOnClose hook deletes it. Without a controller both remain
        // children of this model.
        if (m_chain)
            m_chain->setParent(controller);
        if (m_keeper)
            m_keeper->setParent(nullptr);
    }
    m_session->close();
}
