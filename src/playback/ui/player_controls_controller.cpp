/*
 * Keeps the state the playback controls show and turns user actions into work on the stream driver
 * or the video controller. Giving a stream also gives its controller, whose speed, volume and
 * extra volume are then copied into members for display. Speed, volume and extra-volume changes
 * run as coroutines nobody waits for, and the two volume ones set a busy flag, await the
 * controller and then read back the value it really has. This object or the controller may go away
 * during an await, so the coroutines hold QPointers and check them again before touching members.
 */
#include "playback/ui/player_controls_controller.h"

#include "playback/player/extra_volume_warning_store.h"
#include "playback/player/player_stream_controller.h"
#include "playback/player/player_texts.h"
#include "playback/video/adaptive_video_controller.h"
#include "playback/video/extra_volume_multiplier.h"
#include "playback/video/playback_request.h"

#include "core/app_error.h"
#include "core/notice_center.h"
#include "core/service_registry.h"

#include <QCoroSignal>

#include <algorithm>
#include <QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcControls, "zxr.playback.controls")

namespace {

// An unregistered store and one that fails to build both end as an empty pointer, so the controls
// still work. Without a store, toggleExtraVolume() asks for the warning each time extra volume is
// turned on, because nothing remembers an earlier answer.
std::shared_ptr<ExtraVolumeWarningStore> registryStore()
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ExtraVolumeWarningStore>())
        return {};
    try {
        return registry.get<ExtraVolumeWarningStore>();
    } catch (const std::exception &e) {
        qCWarning(lcControls).noquote() << "PlayerControls: warning store unavailable:" << e.what();
        return {};
    }
}

} // namespace

PlayerControlsController::PlayerControlsController(QObject *parent)
    : PlayerControlsController(registryStore(), configuredExtraVolumeMultiplier(), parent)
{
}

PlayerControlsController::PlayerControlsController(std::shared_ptr<ExtraVolumeWarningStore> store, double multiplier, QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_multiplier(multiplier)
{
}

PlayerControlsController::~PlayerControlsController()
{
    // A toggle waiting on the warning ends without touching anything.
    m_closing = true;
    if (m_warningOpen)
        emit warningAnswered(false);
}

PlayerStreamController *PlayerControlsController::stream() const
{
    return m_stream.data();
}

void PlayerControlsController::setStream(PlayerStreamController *stream)
{
    if (stream == m_stream)
        return;
    m_stream = stream;
    emit streamChanged();
    // Runs after m_stream is set, so the controller always comes from the new stream; a null
    // stream clears the controller too.
    setController(m_stream ? m_stream->controller() : nullptr);
}

void PlayerControlsController::setCanSeek(bool canSeek)
{
    if (canSeek == m_canSeek)
        return;
    m_canSeek = canSeek;
    emit canSeekChanged();
}

QObject *PlayerControlsController::controller() const
{
    return m_controller.data();
}

void PlayerControlsController::setController(QObject *controller)
{
    // An object of another type casts to null and is handled as "no controller".
    auto *video = qobject_cast<AdaptiveVideoController *>(controller);
    if (video == m_controller)
        return;
    // Drops the speedChanged connection made below, otherwise the previous controller would keep
    // changing the shown speed.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = video;
    // A change still running on the previous controller must not block the new one.
    // applyVolume()'s coroutine returns early when the controller differs, so it would not clear
    // its flag itself.
    m_extraBusy = false;
    m_volumeBusy = false;
    readController();
    // An open (another video, a retry) puts the controller's speed back to 1: show what it plays at.
    if (m_controller) {
        connect(m_controller, &AdaptiveVideoController::speedChanged, this, [this](double speed) {
            // Compares after snapping, so a change that lands on the speed already shown sends no
            // signal.
            const double shown = player_texts::snapSpeed(speed);
            if (shown != m_speed) {
                m_speed = shown;
                emit speedChanged();
            }
        });
    }
    emit controllerChanged();
}

void PlayerControlsController::readController()
{
    // With no controller the last shown values stay as they are.
    if (!m_controller)
        return;
    m_speed = player_texts::snapSpeed(m_controller->speed());
    m_volume = m_controller->volume();
    m_extraVolume = m_controller->extraVolume();
    emit speedChanged();
    emit volumeChanged();
    emit extraChanged();
}

void PlayerControlsController::setUserId(const QString &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    emit userIdChanged();
}

QString PlayerControlsController::speedText() const
{
    return player_texts::speedText(m_speed);
}

bool PlayerControlsController::supportsExtraVolume() const
{
    return m_controller && m_controller->supportsExtraVolume();
}

QString PlayerControlsController::multiplierText() const
{
    return player_texts::multiplierText(m_multiplier);
}

void PlayerControlsController::setWarningOpen(bool open)
{
    if (open == m_warningOpen)
        return;
    m_warningOpen = open;
    emit warningOpenChanged();
}

void PlayerControlsController::togglePlay()
{
    emit bump();
    // The stream driver has priority; the controller is asked directly only when there is no
    // stream.
    if (m_stream)
        m_stream->togglePause();
    else if (m_controller)
        sendPlaybackRequest(m_controller, m_controller->isPlaying() ? PlaybackRequest::pause : PlaybackRequest::play);
}

void PlayerControlsController::seekBy(qint64 deltaMs)
{
    emit bump();
    using std::chrono::milliseconds;
    // Without a controller both values are zero, and stepTarget() works from those.
    const milliseconds position = m_controller ? m_controller->position() : milliseconds::zero();
    const milliseconds duration = m_controller ? m_controller->duration() : milliseconds::zero();
    sendSeek(player_texts::stepTarget(position, duration, milliseconds(deltaMs)).count());
}

void PlayerControlsController::seekToSlider(double valueMs)
{
    sendSeek(player_texts::sliderTarget(valueMs).count());
}

void PlayerControlsController::sendSeek(qint64 targetMs)
{
    // The single gate for button, key and slider seeks: when locked or without a stream, neither
    // the signal nor the seek happens.
    if (!m_canSeek || !m_stream)
        return;
    emit seekSent(targetMs);
    m_stream->seekTo(targetMs);
}

void PlayerControlsController::chooseSpeed(double speed)
{
    emit bump();
    QPointer<AdaptiveVideoController> controller = m_controller;
    if (!controller)
        return;
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine frame while captures would die with the temporary lambda at the
    // first suspension.
    [](QPointer<PlayerControlsController> self, QPointer<AdaptiveVideoController> controller, double speed) -> QCoro::Task<> {
        try {
            co_await controller->setSpeed(speed);
        } catch (const std::exception &e) {
            // Not caught for the student: the shown speed simply stays as it was.
            qCWarning(lcControls).noquote() << "PlayerControls: speed change failed:" << errorText(e);
            co_return;
        }
        // The controller may have been replaced during the await; its late result must not
        // overwrite the speed read from the new one.
        if (self && controller && self->m_controller == controller) {
            self->m_speed = player_texts::snapSpeed(speed);
            emit self->speedChanged();
        }
    }(this, controller, speed);
}

// Changes only the shown value. A following applyVolume() replaces it with the controller's own
// volume once the change ends.
void PlayerControlsController::showVolume(double value)
{
    emit bump();
    m_volume = value;
    emit volumeChanged();
}

void PlayerControlsController::applyVolume(double value)
{
    // A request made while another change is running is dropped, not queued.
    if (m_volumeBusy || !m_controller)
        return;
    emit bump();
    m_volumeBusy = true;
    emit volumeChanged();
    [](QPointer<PlayerControlsController> self, QPointer<AdaptiveVideoController> controller, double value) -> QCoro::Task<> {
        bool failed = false;
        try {
            co_await controller->setVolume(value);
        } catch (const std::exception &e) {
            failed = true;
            qCWarning(lcControls).noquote() << "PlayerControls: volume change failed:" << errorText(e);
        }
        // For a replaced controller the flag was already reset by setController(), and may now
        // belong to a newer change, so it is left alone.
        if (!self || self->m_closing || !controller || self->m_controller != controller)
            co_return;
        // Read back on success and failure alike, so after a failed change the slider returns to
        // the volume in effect.
        self->m_volume = controller->volume();
        self->m_volumeBusy = false;
        emit self->volumeChanged();
        if (failed)
            NoticeCenter::instance().show(QString::fromUtf8(kVolumeFailed));
    }(this, m_controller, value);
}

void PlayerControlsController::stepVolume(double delta)
{
    // Steps from the shown volume: at 98 a step of +5 gives 103, clamped to 100, and at 3 a step
    // of -5 gives 0.
    applyVolume(std::clamp(m_volume + delta, 0.0, 100.0));
}

// Mute is simply volume 0. At 40 the first call remembers 40 and applies 0, and the next applies
// 40 again. When the volume reached 0 by other means, the value remembered from the last mute is
// used, which starts at 100.
void PlayerControlsController::toggleMute()
{
    if (m_volume > 0) {
        m_volumeBeforeMute = m_volume;
        applyVolume(0);
    } else {
        applyVolume(m_volumeBeforeMute > 0 ? m_volumeBeforeMute : 100.0);
    }
}

void PlayerControlsController::toggleExtraVolume()
{
    if (m_extraBusy || !m_controller)
        return;
    emit bump();
    // Stays set while the warning is open as well, so a second toggle cannot start a second wait
    // for an answer.
    m_extraBusy = true;
    emit extraChanged();
    [](QPointer<PlayerControlsController> self, QPointer<AdaptiveVideoController> controller, bool on) -> QCoro::Task<> {
        try {
            // Only turning on can need the warning; turning off goes straight to the controller.
            if (on && (!self->m_store || self->m_store->needsWarning(self->m_userId))) {
                self->setWarningOpen(true);
                emit self->warningRequested();
                const bool activate = co_await qCoro(self.data(), &PlayerControlsController::warningAnswered);
                // Tested before any member access, because the wait can also be ended by the
                // destructor.
                if (!self || self->m_closing)
                    co_return;
                self->setWarningOpen(false);
                // A refusal leaves the extra volume as it was and does not mark the user as
                // warned, so the store is asked again next time.
                if (!activate) {
                    self->m_extraBusy = false;
                    emit self->extraChanged();
                    co_return;
                }
                if (self->m_store)
                    self->m_store->markWarned(self->m_userId);
            }
            if (!controller)
                co_return;
            co_await controller->setExtraVolume(on);
            if (!self || self->m_closing)
                co_return;
            // Takes the state the controller reports rather than the one requested; if the
            // controller is gone, the shown state stays.
            self->m_extraVolume = controller ? controller->extraVolume() : self->m_extraVolume;
            self->m_extraBusy = false;
            emit self->extraChanged();
        } catch (const std::exception &e) {
            qCWarning(lcControls).noquote() << "PlayerControls: extra volume change failed:" << errorText(e);
            if (!self || self->m_closing)
                co_return;
            if (controller)
                self->m_extraVolume = controller->extraVolume();
            self->m_extraBusy = false;
            emit self->extraChanged();
            NoticeCenter::instance().show(QString::fromUtf8(kExtraFailed));
        }
    }(this, m_controller, !m_extraVolume);
}

void PlayerControlsController::answerWarning(bool activate)
{
    // An answer with no warning open is ignored. The flag is cleared by the waiting toggle, not
    // here.
    if (!m_warningOpen)
        return;
    emit warningAnswered(activate);
}

QString PlayerControlsController::timeText(qint64 ms) const
{
    return player_texts::timeText(std::chrono::milliseconds(ms));
}

QString PlayerControlsController::speedLabel(double speed) const
{
    return player_texts::speedText(speed);
}

QString PlayerControlsController::volumeIcon(double volume) const
{
    // The high level leaves the switch and shares the final return, so every path yields an icon
    // name.
    switch (player_texts::volumeLevel(volume)) {
    case player_texts::VolumeLevel::muted:
        return QStringLiteral("volume-off");
    case player_texts::VolumeLevel::low:
        return QStringLiteral("volume-low");
    case player_texts::VolumeLevel::high:
        break;
    }
    return QStringLiteral("volume-high");
}

QVariantList PlayerControlsController::speeds() const
{
    QVariantList list;
    for (double speed : player_texts::kSpeeds)
        list.append(speed);
    return list;
}
